/*
 * Builds the main window's tool bar from the shared actions, so each button takes its caption,
 * hint and trigger from the same action the menus use. Icon-only buttons are fixed squares that
 * show the caption as a hint; the mode switch and the two encode buttons show their captions.
 * Standard style icons are set on both the action and the button's glyph. The list-file buttons
 * and the LAME label and logo are built and laid out but start hidden.
 */
#include "shell/main_tool_bar.h"

#include "controls/button_ex.h"
#include "controls/button_styles.h"
#include "shell/main_actions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace {

// Glyph buttons are square: the 16-pixel glyph with a 5-pixel margin.
constexpr int GlyphButtonSize = 26;

using Caption = TButtonEx::ActionCaption;

TButtonEx* toolButton(QAction* action, const char* name, ButtonStyles::Style style, QWidget* parent,
                      Caption caption = Caption::Shown) {
    auto* button = ButtonStyles::create(style, name, parent);
    button->setAction(action, caption);
    // The tool bar's captions are in the small type of the button styles, so the bar fits
    // the window's minimum width.
    button->setFont(button->FontOver().font);
    // Only hint-captioned buttons get the fixed square; captioned buttons size to their text.
    if (caption == Caption::AsHint)
        button->setFixedSize(GlyphButtonSize, GlyphButtonSize);
    // With NoFocus, clicking a tool button leaves keyboard focus on whatever widget had it.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

TButtonEx* MainToolBar::minimizeButton(QAction* minimizeToTray, QWidget* parent) {
    auto* button = toolButton(minimizeToTray, "btnMinimizeToTray", ButtonStyles::FlatTool, parent,
                              Caption::AsHint);
    const QIcon icon = parent->style()->standardIcon(QStyle::SP_TitleBarMinButton);
    // The icon goes on the action too, so the menus that show this action show the same picture.
    minimizeToTray->setIcon(icon);
    ButtonStyles::setIconGlyph(*button, icon);
    return button;
}

MainToolBar::MainToolBar(MainActions& a, QWidget* parent) : QWidget(parent) {
    setObjectName("pnMenu");
    const auto icons = ButtonStyles::FlatToolOnToolBar;
    const auto iconButton = [&](QAction* action, const char* name) {
        return toolButton(action, name, icons, this, Caption::AsHint);
    };
    btnAddFiles = iconButton(a.actAddFiles, "btnAddFiles");
    btnRemoveSelected = iconButton(a.actRemoveSelected, "btnRemoveSelected");
    btnLoadPreset = iconButton(a.actLoadPreset, "btnLoadPreset");
    btnSavePreset = iconButton(a.actSavePreset, "btnSavePreset");
    btnSwitchMode = toolButton(a.actSwitchMode, "btnSwitchMode", icons, this);
    btnEncode2 = toolButton(a.actEncode, "btnEncode2", ButtonStyles::Encode, this);
    btnReencode = toolButton(a.actReencode, "btnReencode", ButtonStyles::Reencode, this);
    btnLoadFileList = iconButton(a.actLoadFileList, "btnLoadFileList");
    btnSaveFileList = iconButton(a.actSaveFileList, "btnSaveFileList");
    lblLame = new QLabel("LAME :", this);
    lblLame->setObjectName("lblLame");
    imgLameLogo = new QLabel(this);
    imgLameLogo->setObjectName("imgLameLogo");
    const std::pair<TButtonEx*, QStyle::StandardPixmap> glyphs[] = {
        // A file, not a folder: the bar's only folder picture is the LAME settings' "Open".
        {btnAddFiles, QStyle::SP_FileIcon},
        {btnRemoveSelected, QStyle::SP_TrashIcon},
        {btnLoadPreset, QStyle::SP_DialogOpenButton},
        {btnSavePreset, QStyle::SP_DialogSaveButton},
        {btnLoadFileList, QStyle::SP_DialogOpenButton},
        {btnSaveFileList, QStyle::SP_DialogSaveButton}};
    for (const auto& [button, pixmap] : glyphs) {
        const QIcon icon = style()->standardIcon(pixmap);
        // The menus show the same picture beside the command.
        button->action()->setIcon(icon);
        ButtonStyles::setIconGlyph(*button, icon);
    }
    // Hidden widgets are still added to the layout below; they take no space while hidden, and
    // showing one puts it back in its place in the row.
    for (QWidget* hidden :
         std::initializer_list<QWidget*>{btnLoadFileList, btnSaveFileList, lblLame, imgLameLogo})
        hidden->hide();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    for (QWidget* widget : std::initializer_list<QWidget*>{
             btnAddFiles, btnRemoveSelected, btnLoadFileList, btnSaveFileList, btnLoadPreset,
             btnSavePreset, btnSwitchMode, btnEncode2, btnReencode})
        layout->addWidget(widget);
    // The stretch pushes the LAME label and logo to the right edge.
    layout->addStretch(1);
    layout->addWidget(lblLame);
    layout->addWidget(imgLameLogo);
}
