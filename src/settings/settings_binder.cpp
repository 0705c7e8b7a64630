/*
 * Wires the settings record to the pages' controls in a fixed order. First it collects every named
 * widget of the four pages into a table keyed by object name. Then it binds each settings field to
 * the control of that name; find throws std::logic_error if a control is missing or of another
 * type. Last it sets the bitrate ticks and shows all fields. A user change writes its field inside
 * a lambda, then controlChanged dispatches by the sender's name to a rule handler or straight to
 * InitControls. Showers write the fields back under QSignalBlocker, so showing values never
 * re-enters those handlers.
 */
#include "settings/settings_binder.h"

#include "settings/command_line_view.h"
#include "settings/expert_advanced_page.h"
#include "settings/expert_basic_page.h"
#include "settings/lame_interlocks.h"
#include "settings/lame_params.h"
#include "settings/lame_settings_fields.h"
#include "settings/scale_box.h"
#include "settings/simple_page.h"
#include "settings/simple_scale.h"
#include "settings/tick_slider.h"
#include "settings/up_down.h"
#include "util/number_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>

#include <stdexcept>
#include <type_traits>

namespace {

// With these two values, simpleBitrateTicks yields 16, 32, … 320, which is twenty ticks.
constexpr int TickStep = 16;
constexpr int TickLast = 320;

QString toQString(const std::string& text) {
    return QString::fromStdString(text);
}

// Only differing text is written, so showing the same value leaves the box and its cursor
// untouched while the user types.
void showText(QLineEdit* edit, const std::string& text) {
    const QString shown = toQString(text);
    if (edit->text() != shown) {
        const QSignalBlocker blocker(edit);
        edit->setText(shown);
    }
}

// setChecked runs with signals blocked, so no toggled handler runs; clicked comes only from the
// user.
void showChecked(QAbstractButton* button, bool checked) {
    const QSignalBlocker blocker(button);
    button->setChecked(checked);
}

} // namespace

// Connects one field to its control: the control's user changes write the field, and a
// "shower" writes the field back into the control without raising its change signals.
struct SettingsBinder::FieldBinding {
    // Every lambda keeps a reference to its field, so the settings record must stay at the same
    // address for as long as the binder's connections exist.
    SettingsBinder& binder;

    void operator()(const LameFieldKey& key, bool& field) {
        auto* box = binder.find<QCheckBox>(key.control);
        connect(box, &QCheckBox::clicked, &binder, [owner = &binder, box, &field](bool checked) {
            field = checked;
            owner->controlChanged(box);
        });
        binder.m_showers.push_back([box, &field] { showChecked(box, field); });
    }

    void operator()(const LameFieldKey& key, std::string& field) {
        auto* edit = binder.find<QLineEdit>(key.control);
        // textEdited fires only for typing, never for setText, so showText cannot feed back into
        // the field.
        connect(edit, &QLineEdit::textEdited, &binder,
                [owner = &binder, edit, &field](const QString& text) {
                    field = text.toStdString();
                    owner->controlChanged(edit);
                });
        binder.m_showers.push_back([edit, &field] { showText(edit, field); });
    }

    void operator()(const LameFieldKey& key, SpinNumber& field) {
        auto* edit = binder.find<QLineEdit>(key.control);
        // The arrows are named like their field, with "ud" for "ed".
        const std::string arrowsName = "ud" + std::string(key.control).substr(2);
        auto* arrows = binder.find<UpDown>(arrowsName.c_str());
        connect(edit, &QLineEdit::textEdited, &binder,
                [owner = &binder, edit, &field](const QString& text) {
                    field.setText(text.toStdString());
                    owner->controlChanged(edit);
                });
        // The step is added in long long, so the sum cannot overflow int. The box is then redrawn
        // from the field's own text, not from the raw sum.
        connect(arrows, &UpDown::stepped, &binder, [owner = &binder, edit, &field](int delta) {
            field.setValue(static_cast<long long>(field.value()) + delta);
            showText(edit, field.text());
            owner->controlChanged(edit);
        });
        binder.m_showers.push_back([edit, &field] { showText(edit, field.text()); });
    }

    void operator()(const LameFieldKey& key, ListIndex& field) {
        auto* list = binder.find<QComboBox>(key.control);
        // The built-in texts; a language file replaces them item by item later.
        for (int index = 0; index < field.list().count; ++index)
            list->addItem(QString::fromStdString(field.list().item(index)));
        connect(list, &QComboBox::activated, &binder, [owner = &binder, list, &field](int index) {
            // setIndex turns an index outside the list, such as -1 for no selection, into the
            // field's default.
            field.setIndex(index);
            owner->controlChanged(list);
        });
        binder.m_showers.push_back([list, &field] {
            const QSignalBlocker blocker(list);
            list->setCurrentIndex(field.index());
        });
    }

    void operator()(const LameFieldKey& key, SliderPosition& field) {
        auto* slider = binder.find<QSlider>(key.control);
        slider->setRange(field.minimum(), field.maximum());
        // valueChanged also fires for programmatic setValue, which is why the shower below blocks
        // the slider's signals.
        connect(slider, &QSlider::valueChanged, &binder,
                [owner = &binder, slider, &field](int position) {
                    field.setPosition(position);
                    owner->controlChanged(slider);
                });
        binder.m_showers.push_back([slider, &field] {
            const QSignalBlocker blocker(slider);
            slider->setValue(field.position());
        });
    }

    // A choice: one radio button per state. The mode has no buttons; its states are the
    // main window's tabs.
    template <class Choice>
    std::enable_if_t<std::is_enum_v<Choice>> operator()(const LameFieldKey&, Choice& field) {
        // ModeChoice is skipped here; its value changes only through setMode.
        if constexpr (!std::is_same_v<Choice, ModeChoice>) {
            for (const auto& option : ChoiceTable<Choice>::options) {
                auto* button = binder.find<QRadioButton>(option.control);
                // Each button keeps its own state by value. A button shows checked only while the
                // field holds that state.
                const Choice state = option.value;
                connect(button, &QRadioButton::clicked, &binder,
                        [owner = &binder, button, state, &field] {
                            field = state;
                            owner->controlChanged(button);
                        });
                binder.m_showers.push_back(
                    [button, state, &field] { showChecked(button, field == state); });
            }
        }
    }
};

SettingsBinder::SettingsBinder(LameSettingsModel& model, SimplePage* simple, ExpertBasicPage* basic,
                               ExpertAdvancedPage* advanced, CommandLineView* commandLine,
                               QObject* parent)
    : QObject(parent), m_model(model), m_simple(simple), m_commandLine(commandLine) {
    // All four pages must be non-null. Controls are collected before binding and binding happens
    // before showing, since find and the showers need the table. A name used on two pages keeps
    // the later page's widget.
    for (QWidget* page : {static_cast<QWidget*>(simple), static_cast<QWidget*>(basic),
                          static_cast<QWidget*>(advanced), static_cast<QWidget*>(commandLine)})
        collectControls(page);
    bindFields();
    InitTbSimpleBitrate();
    showSettings();
}

void SettingsBinder::collectControls(QWidget* page) {
    m_controls.insert(page->objectName(), page);
    // findChildren searches recursively, so controls inside group boxes and inner panels are found
    // too.
    for (QWidget* child : page->findChildren<QWidget*>())
        if (!child->objectName().isEmpty())
            m_controls.insert(child->objectName(), child);
}

QWidget* SettingsBinder::control(const char* name) const {
    return m_controls.value(QString::fromLatin1(name), nullptr);
}

template <class Widget> Widget* SettingsBinder::find(const char* name) const {
    auto* widget = qobject_cast<Widget*>(control(name));
    // This also throws when the name exists but the widget is of another type.
    if (!widget)
        throw std::logic_error(std::string("settings page has no control ") + name);
    return widget;
}

void SettingsBinder::bindFields() {
    FieldBinding binding{*this};
    forEachLameField(binding, m_model.settings());
}

void SettingsBinder::controlChanged(QObject* sender) {
    const QString name = sender->objectName();
    // Every special handler ends in InitControls itself, except rbLameCustomClick for an unknown
    // sender; all other controls go straight to InitControls.
    if (name == "rbLamePresets" || name == "rbLameCustom" || name == "rbFreeBitstream")
        rbLameCustomClick(sender);
    else if (name == "chVbrQuality" || name == "chVbrMinMax")
        chVbrQualityClick(sender);
    else if (name == "chPsyUseShort")
        chPsyUseShortClick();
    else if (name == "chPsyOnlyShort")
        chPsyOnlyShortClick();
    else if (name == "tbSimpleBitrate")
        tbSimpleBitrateChange();
    else if (name == "tbSimpleQuality")
        tbSimpleQualityChange();
    else
        InitControls();
}

void SettingsBinder::lameSettingsReplaced(const LameSettings&) {
    showSettings();
}

void SettingsBinder::lameSettingsChanged() {
    InitControls();
}

void SettingsBinder::setMode(ModeChoice mode) {
    m_model.settings().GENERAL.Mode = mode;
    InitControls();
}

void SettingsBinder::setLamePath(const std::string& lamePath) {
    m_lamePath = lamePath;
    InitControls();
}

void SettingsBinder::setDecoderPath(const std::string& decoderPath) {
    m_decoderPath = decoderPath;
    InitControls();
}

void SettingsBinder::showSettings() {
    for (const auto& show : m_showers)
        show();
    showSimpleValues();
}

void SettingsBinder::showSimpleValues() {
    // The bitrate label shows the position as it is. The quality label shows ten times the
    // position, so position 7 reads 70.
    const int bitrate = settings().SIMPLE.Bitrate.position();
    m_simple->lblSimpleBitrateValue->setText(QString::number(bitrate));
    m_simple->chSimpleCbr->setEnabled(IsValidBitrate(bitrate));
    const int quality = settings().SIMPLE.Quality.position();
    m_simple->lblSimpleQualityValue->setText(QString::number(quality * 10));
    m_simple->tbSimpleQuality->setToolTip(
        QString::fromStdString(SimpleScale::qualityHint(quality)));
}

void SettingsBinder::InitControls() {
    // The signal is emitted before the suspension check, so listeners see every request even
    // during a load. A suspended run then stops before the interlocks.
    emit initControlsStarted();
    if (m_model.bSuspendInitControls())
        return;
    emit otherPagesInterlocks();
    applyEnabledStates();
    InitTbSimpleBitrate();
    SetMCLText();
    // setActive repaints only on a change, so the two explicit update calls repaint both scales on
    // every run.
    m_simple->pbox->setActive(settings().SIMPLE.Target == TargetChoice::Bitrate);
    m_simple->pboxq->setActive(settings().SIMPLE.Target == TargetChoice::Quality);
    m_simple->pbox->update();
    m_simple->pboxq->update();
}

void SettingsBinder::applyEnabledStates() {
    // An interlock naming a control that no page has makes find throw.
    for (const auto& state : LameInterlocks::allStates(settings()))
        find<QWidget>(state.control)->setEnabled(state.enabled);
}

std::vector<int> SettingsBinder::simpleBitrateTicks() {
    std::vector<int> ticks;
    for (int tick = TickStep; tick <= TickLast; tick += TickStep)
        ticks.push_back(tick);
    return ticks;
}

void SettingsBinder::InitTbSimpleBitrate() {
    m_simple->tbSimpleBitrate->setTicks(simpleBitrateTicks());
}

void SettingsBinder::SetMCLText() {
    const QString text = toQString(GetMCLText(settings(), m_lamePath, m_decoderPath));
    // Equal text is not set again, so the view keeps its state when nothing changed.
    if (m_commandLine->meCommandLine->toPlainText() != text)
        m_commandLine->meCommandLine->setPlainText(text);
    emit commandLineRefreshed();
}

void SettingsBinder::rbLameCustomClick(QObject* sender) {
    // A null or unrecognised sender returns without running InitControls.
    const QString name = sender ? sender->objectName() : QString();
    const char* const buttons[] = {"rbLamePresets", "rbLameCustom", "rbFreeBitstream"};
    bool known = false;
    for (const char* button : buttons)
        known = known || name == QLatin1String(button);
    if (!known)
        return;
    // The three buttons lie on different panels; only this keeps them exclusive. The
    // binding has already made the sender's state the settings type.
    for (const char* button : buttons)
        showChecked(find<QRadioButton>(button), name == QLatin1String(button));
    InitControls();
}

void SettingsBinder::chVbrQualityClick(QObject* sender) {
    auto& basic = m_model.settings().EXPERT_BASIC;
    // At least one of the two VBR limits stays on whenever the user clicks them.
    if (!basic.UseVBRQuality && !basic.UseVBRMinMax) {
        const QString name = sender ? sender->objectName() : QString();
        if (name == "chVbrQuality")
            basic.UseVBRQuality = true;
        else if (name == "chVbrMinMax")
            basic.UseVBRMinMax = true;
        showSettings();
    }
    InitControls();
}

void SettingsBinder::chPsyUseShortClick() {
    // Ticking one short-block option clears the other; unticking it leaves the other as it is.
    if (m_model.settings().EXPERT_ADVANCED.UseShort) {
        m_model.settings().EXPERT_ADVANCED.OnlyShort = false;
        showSettings();
    }
    InitControls();
}

void SettingsBinder::chPsyOnlyShortClick() {
    if (m_model.settings().EXPERT_ADVANCED.OnlyShort) {
        m_model.settings().EXPERT_ADVANCED.UseShort = false;
        showSettings();
    }
    InitControls();
}

void SettingsBinder::tbSimpleBitrateChange() {
    // The value labels are updated before the interlocks run.
    showSimpleValues();
    InitControls();
}

void SettingsBinder::tbSimpleQualityChange() {
    showSimpleValues();
    InitControls();
}
