/*
 * A non-modal question dialog with two button sets: Yes/No/YesToAll/NoToAll for ask(), and
 * Overwrite/KeepBoth/Skip for askExisting(). Each button ends the dialog with its result code.
 * QDialog::finished then calls closed(), which hands that code once to the callback stored by
 * open(). open() stacks the dialog above a visible progress window and hooks that window's Abort
 * to withdraw(). Withdrawing or closing answers Closed, while Escape answers No.
 */
#include "app/form_query.h"

#include "engine/overwrite_answerer.h"
#include "i18n/caption_applier.h"
#include "util/product_info.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <utility>

TFormQuery::TFormQuery(const LangIni& lang, QWidget* owner)
    : QDialog(owner), m_lang(lang), m_owner(owner) {
    setObjectName("FormQuery");
    setWindowTitle(ProductInfo::Title);

    img = new QLabel(this);
    img->setObjectName("img");
    img->setFixedSize(32, 32);
    img->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lblText = new QLabel(this);
    lblText->setObjectName("lblText");
    lblText->setWordWrap(true);
    // File names are shown as they are, never read as markup.
    lblText->setTextFormat(Qt::PlainText);
    // A list of existing files makes the text taller.
    lblText->setFixedWidth(402);
    lblText->setMinimumHeight(57);
    lblText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    const struct {
        QPushButton** button;
        const char* name;
        int result;
    } answers[] = {{&btnYes, "btnYes", static_cast<int>(QueryAnswer::Yes)},
                   {&btnNo, "btnNo", static_cast<int>(QueryAnswer::No)},
                   {&btnYesToAll, "btnYesToAll", static_cast<int>(QueryAnswer::YesToAll)},
                   {&btnNoToAll, "btnNoToAll", static_cast<int>(QueryAnswer::NoToAll)},
                   {&btnOverwrite, "btnOverwrite", OverwriteResult},
                   {&btnKeepBoth, "btnKeepBoth", KeepBothResult},
                   {&btnSkip, "btnSkip", SkipResult}};
    for (const auto& answer : answers) {
        auto* button = new QPushButton(this);
        button->setObjectName(answer.name);
        button->setFixedSize(97, 25);
        // Without auto-default a focused button does not take Enter, so only the one made default
        // reacts.
        button->setAutoDefault(false);
        const int result = answer.result;
        // Each button's result is captured by value; done() hides the dialog and emits finished
        // with it.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons->addWidget(button);
        *answer.button = button;
    }
    buttons->addStretch();
    // The dialog starts in ask()'s layout.
    showAnswers(false);
    btnYes->setDefault(true);

    auto* message = new QHBoxLayout;
    message->addWidget(img, 0, Qt::AlignTop);
    message->addWidget(lblText, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(message);
    layout->addLayout(buttons);
    layout->setContentsMargins(8, 8, 8, 8);
    // The dialog's size follows the layout, so a longer message makes it taller and the user
    // cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(this, &QDialog::finished, this, &TFormQuery::closed);
    LoadStrings();
}

TFormQuery::~TFormQuery() = default;

void TFormQuery::LoadStrings() {
    CaptionApplier::apply(m_lang, this, CaptionWindow::Query);
}

void TFormQuery::ask(const std::string& message, std::function<void(int)> answered) {
    // showAnswers() clears every default, so the default button is set after it.
    showAnswers(false);
    btnYes->setDefault(true);
    open(message, std::move(answered));
}

void TFormQuery::askExisting(const std::string& message, std::function<void(int)> answered) {
    showAnswers(true);
    // Enter keeps every file: nothing is lost by a key pressed too soon.
    btnKeepBoth->setDefault(true);
    open(message, std::move(answered));
}

void TFormQuery::showAnswers(bool beforeRun) {
    for (QPushButton* button : {btnYes, btnNo, btnYesToAll, btnNoToAll}) {
        button->setVisible(!beforeRun);
        button->setDefault(false);
    }
    for (QPushButton* button : {btnOverwrite, btnKeepBoth, btnSkip}) {
        button->setVisible(beforeRun);
        button->setDefault(false);
    }
}

void TFormQuery::open(const std::string& message, std::function<void(int)> answered) {
    lblText->setText(QString::fromStdString(message));
    stackAboveProgress();
    // Not modal: a modal question would block the progress window and its Abort. The
    // conversion goes on with its running files; the main window's settings are locked
    // during a run anyway.
    setWindowModality(Qt::NonModal);
    m_answered = std::move(answered);
    // The result reads Closed until a button or a close sets another.
    setResult(static_cast<int>(QueryAnswer::Closed));
    show();
    raise();
    activateWindow();
}

void TFormQuery::closed(int answer) {
    // Back to the owner, whose lifetime the question's follows.
    if (parentWidget() != m_owner)
        setParent(m_owner, windowFlags());
    // The callback is taken out before it runs. A second finished then finds none, and a callback
    // that asks again stores its successor unharmed.
    if (std::function<void(int)> answered = std::exchange(m_answered, {}))
        answered(answer);
}

void TFormQuery::stackAboveProgress() {
    // The progress window is the owner's window named "FormProgress"; it stays on top.
    auto* progress = m_owner
                         ? m_owner->findChild<QDialog*>("FormProgress", Qt::FindDirectChildrenOnly)
                         : nullptr;
    // Parented to the progress window only while that window is visible, so the question appears
    // over it.
    QWidget* parent = progress && progress->isVisible() ? progress : m_owner;
    if (progress)
        if (auto* abort = progress->findChild<QAction*>("actAbort"))
            connect(abort, &QAction::triggered, this, &TFormQuery::withdraw, Qt::UniqueConnection);
    if (parentWidget() != parent)
        setParent(parent, windowFlags());
    // The parent's stays-on-top flag is copied, so a stays-on-top progress window cannot hide the
    // question.
    setWindowFlag(Qt::WindowStaysOnTopHint,
                  parent && parent->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

void TFormQuery::withdraw() {
    // Abort with no question open does nothing.
    if (isVisible())
        done(static_cast<int>(QueryAnswer::Closed));
}

void TFormQuery::closeEvent(QCloseEvent* event) {
    // The title bar's close goes through done(), so the callback still hears Closed.
    if (isVisible())
        done(static_cast<int>(QueryAnswer::Closed));
    event->accept();
}

void TFormQuery::reject() {
    // Escape counts as No, not as Closed.
    done(static_cast<int>(QueryAnswer::No));
}
