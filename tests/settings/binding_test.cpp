/*
 * Tests that the settings pages and their binder keep every LAME setting and its control in step.
 * Three field visitors walk a LameSettings record through forEachLameField. UserEdit collects one
 * user action per control, ChangeEverything moves every field off its default, and ControlsShow
 * checks each control against its field. The tests drive widgets through the fixture helpers
 * (click, type, choose, resetAll) and compare settings(), the command-line view() and the emitted
 * signals with GetMCLText and fixed texts. The last tests paint and lay out the Simple and Basic
 * pages to check scale colours, ticks and centring.
 */
#include "settings_pages_fixture.h"

#include "settings/lame_params.h"
#include "settings/lame_settings_fields.h"
#include "settings/lame_settings_file.h"
#include "settings/scale_box.h"
#include "settings/simple_scale.h"
#include "settings/tick_slider.h"
#include "settings/up_down.h"
#include "temp_folder.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <set>
#include <type_traits>

namespace {

// Enables the widget and each of its ancestors, because a control under a greyed parent ignores
// clicks and keys even when it is enabled itself. An edit aimed at a control that the default
// settings grey would otherwise change nothing.
void enableChain(QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        widget->setEnabled(true);
}

// Joins section and key with a dot, e.g. section EXPERT_BASIC and key UseVbrQuality give
// "EXPERT_BASIC.UseVbrQuality", the form the edit test compares against.
std::string fieldName(const LameFieldKey& key) {
    return std::string(key.section) + "." + key.key;
}

// Visits both records side by side and collects the name of each field whose values differ. An
// empty set means the records match field by field.
std::set<std::string> differingFields(const LameSettings& before, const LameSettings& after) {
    std::set<std::string> names;
    forEachLameField(
        [&names](const LameFieldKey& key, const auto& a, const auto& b) {
            // Only operator== is needed from the field types, so inequality is written as its
            // negation.
            if (!(a == b))
                names.insert(fieldName(key));
        },
        before, after);
    return names;
}

// What a user does to change each kind of control.
struct UserEdit {
    SettingsPagesTest& test;
    // Finds a control by its object name; the test passes the fixture's control<QWidget> lookup.
    std::function<QWidget*(const char*)> find;
    // The caller owns this list; each operator below appends at most one (field name, action) pair
    // to it.
    std::vector<std::pair<std::string, std::function<void()>>>& edits;

    // Stores the action under the "section.key" name so the test can compare it with the result of
    // differingFields.
    void add(const LameFieldKey& key, std::function<void()> edit) {
        edits.emplace_back(fieldName(key), std::move(edit));
    }
    // One click on a checkbox flips its field.
    void operator()(const LameFieldKey& key, const bool&) {
        auto* box = qobject_cast<QCheckBox*>(find(key.control));
        add(key, [box] {
            enableChain(box);
            box->click();
        });
    }
    // Typing "7" appends to the current text, so the field differs from what it held before,
    // whatever that was.
    void operator()(const LameFieldKey& key, const std::string&) {
        auto* edit = qobject_cast<QLineEdit*>(find(key.control));
        add(key, [edit] {
            enableChain(edit);
            QTest::keyClicks(edit, "7");
        });
    }
    // Selecting all first makes "100" replace the text instead of being appended to it.
    void operator()(const LameFieldKey& key, const SpinNumber&) {
        auto* edit = qobject_cast<QLineEdit*>(find(key.control));
        add(key, [edit] {
            enableChain(edit);
            edit->selectAll();
            QTest::keyClicks(edit, "100");
        });
    }
    // The next item wraps around: with three items and index 2, (2 + 1) % 3 = 0, so the pick moves
    // to another item whenever the list has more than one.
    void operator()(const LameFieldKey& key, const ListIndex& field) {
        auto* list = qobject_cast<QComboBox*>(find(key.control));
        const int next = (field.index() + 1) % field.list().count;
        add(key, [list, next] {
            enableChain(list);
            list->setCurrentIndex(next);
            // Qt sends activated only for user picks, and setCurrentIndex does not send it, so the
            // signal is emitted by hand to match what a user's choice would send.
            emit list->activated(next);
        });
    }
    void operator()(const LameFieldKey& key, const SliderPosition&) {
        auto* slider = qobject_cast<QSlider*>(find(key.control));
        add(key, [slider] {
            enableChain(slider);
            // triggerAction moves the slider one single step down, as a user's arrow key would,
            // rather than setting a value directly.
            slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
        });
    }
    // Clicks the first radio button whose option differs from the current value, then returns, so
    // each choice field adds exactly one edit. ModeChoice adds none because the tabs show the mode
    // rather than buttons, which is why the test expects one edit fewer than the number of fields.
    template <class Choice>
    std::enable_if_t<std::is_enum_v<Choice>> operator()(const LameFieldKey& key,
                                                        const Choice& field) {
        if constexpr (!std::is_same_v<Choice, ModeChoice>) {
            for (const auto& option : ChoiceTable<Choice>::options) {
                if (option.value == field)
                    continue;
                auto* button = qobject_cast<QRadioButton*>(find(option.control));
                add(key, [button] {
                    enableChain(button);
                    button->click();
                });
                return;
            }
        }
    }
};

// Collects one edit per field from a default record. Each edit then runs from freshly reset pages
// and must change only its own field and leave the view equal to the command line built from the
// new settings.
TEST_F(SettingsPagesTest, EveryControlEditsExactlyItsField) {
    std::vector<std::pair<std::string, std::function<void()>>> edits;
    UserEdit collect{*this, [this](const char* name) { return control<QWidget>(name); }, edits};
    const LameSettings defaults;
    forEachLameField(collect, defaults);
    // 100 edits: one for each field except the mode.
    ASSERT_EQ(edits.size(), 100u); // every key but the mode, which the tabs show

    for (const auto& [name, edit] : edits) {
        // Resetting before each edit keeps an earlier edit from showing up in the next comparison.
        resetAll();
        const LameSettings before = settings();
        edit();
        const auto changed = differingFields(before, settings());
        if (name == "EXPERT_BASIC.UseVbrQuality") {
            // Unchecking the only VBR limit is undone at once.
            EXPECT_TRUE(changed.empty());
            continue;
        }
        EXPECT_EQ(changed, std::set<std::string>{name}) << name;
        // The view must equal GetMCLText for the current settings with "/usr/bin/lame" as the
        // path, so every edit also has to refresh the view.
        EXPECT_EQ(view(), QString::fromStdString(GetMCLText(settings(), "/usr/bin/lame"))) << name;
    }
}

// Every field of a record set to a value other than its default.
struct ChangeEverything {
    void operator()(const LameFieldKey&, bool& field) { field = !field; }
    // Prefixing "v" to the key name gives each text field a distinct, non-empty value, e.g. a key
    // named X becomes "vX".
    void operator()(const LameFieldKey& key, std::string& field) {
        field = std::string("v") + key.key;
    }
    void operator()(const LameFieldKey&, SpinNumber& field) { field.setValue(field.minimum() + 3); }
    void operator()(const LameFieldKey&, ListIndex& field) {
        // Wraps to the first item after the last, as in UserEdit.
        field.setIndex((field.index() + 1) % field.list().count);
    }
    void operator()(const LameFieldKey&, SliderPosition& field) {
        field.setPosition(field.minimum() + 1);
    }
    // Moves to the option after the current one in ChoiceTable, wrapping at the end: with three
    // options and the value at index 2, (2 + 1) % 3 = 0 picks the first. A value not found in the
    // table is left unchanged. Unlike UserEdit, this also changes ModeChoice.
    template <class Choice>
    std::enable_if_t<std::is_enum_v<Choice>> operator()(const LameFieldKey&, Choice& field) {
        const auto& options = ChoiceTable<Choice>::options;
        const std::size_t count = std::size(options);
        for (std::size_t index = 0; index < count; ++index)
            if (options[index].value == field) {
                field = options[(index + 1) % count].value;
                return;
            }
    }
};

// Whether every control shows its field.
struct ControlsShow {
    // Finds a control by its object name.
    std::function<QWidget*(const char*)> find;

    void operator()(const LameFieldKey& key, const bool& field) {
        EXPECT_EQ(qobject_cast<QCheckBox*>(find(key.control))->isChecked(), field) << key.key;
    }
    void operator()(const LameFieldKey& key, const std::string& field) {
        EXPECT_EQ(qobject_cast<QLineEdit*>(find(key.control))->text().toStdString(), field)
            << key.key;
    }
    // The number is compared through std::to_string, so the line edit must show plain decimal
    // digits, e.g. 193 as "193".
    void operator()(const LameFieldKey& key, const SpinNumber& field) {
        EXPECT_EQ(qobject_cast<QLineEdit*>(find(key.control))->text().toStdString(),
                  std::to_string(field.value()))
            << key.key;
    }
    void operator()(const LameFieldKey& key, const ListIndex& field) {
        EXPECT_EQ(qobject_cast<QComboBox*>(find(key.control))->currentIndex(), field.index())
            << key.key;
    }
    void operator()(const LameFieldKey& key, const SliderPosition& field) {
        EXPECT_EQ(qobject_cast<QSlider*>(find(key.control))->value(), field.position()) << key.key;
    }
    // Each radio button of a choice must be checked exactly when its option is the field's value.
    // ModeChoice is skipped because the tabs show it.
    template <class Choice>
    std::enable_if_t<std::is_enum_v<Choice>> operator()(const LameFieldKey& key,
                                                        const Choice& field) {
        if constexpr (!std::is_same_v<Choice, ModeChoice>) {
            for (const auto& option : ChoiceTable<Choice>::options) {
                EXPECT_EQ(qobject_cast<QRadioButton*>(find(option.control))->isChecked(),
                          option.value == field)
                    << key.key << " " << option.control;
            }
        }
    }
};

// Saves a record with every field changed, loads it through the model, and checks that the load
// refreshes the command line once, switches the window to Expert once, clears the model's suspend
// flag, and leaves every control showing its loaded field.
TEST_F(SettingsPagesTest, LoadingAFileShowsEveryFieldAndRefreshesTheViewOnce) {
    LameSettings changed;
    forEachLameField(ChangeEverything{}, changed);
    TempFolder folder;
    const std::string path = folder.file("preset.ini");
    ASSERT_TRUE(SaveLameSettings(path, changed));

    // The spies are created just before the load so that only the load's signals are counted.
    QSignalSpy refreshed(&binder, &SettingsBinder::commandLineRefreshed);
    QSignalSpy viewText(commandLine.meCommandLine, &QPlainTextEdit::textChanged);
    EXPECT_TRUE(model.LoadLameSettings(path));
    EXPECT_EQ(refreshed.count(), 1);
    // The text may change more than once during the load while the binder reports only one
    // refresh, so only a lower bound is checked here.
    EXPECT_GE(viewText.count(), 1);
    // window.modes records every mode the window was switched to; the load must switch it exactly
    // once.
    EXPECT_EQ(window.modes, std::vector<ModeChoice>{ModeChoice::Expert});
    EXPECT_FALSE(model.bSuspendInitControls());

    EXPECT_EQ(settings(), changed);
    forEachLameField(ControlsShow{[this](const char* name) { return control<QWidget>(name); }},
                     settings());
    EXPECT_EQ(view().toStdString(), GetMCLText(changed, "/usr/bin/lame"));
    EXPECT_EQ(simple.lblSimpleBitrateValue->text(), "9");
    EXPECT_EQ(simple.lblSimpleQualityValue->text(), "20");
}

// A bitrate of 150 reaches the slider and its label straight from the file. At that bitrate the
// CBR box is greyed, as it is at 200 in ConstantBitrateFollowsTheSlider.
TEST_F(SettingsPagesTest, LoadedBitrateShowsAtOnce) {
    TempFolder folder;
    const std::string path = folder.write("p.ini", "[SIMPLE]\nTarget=Bitrate\nBitrate=150\n");
    model.LoadLameSettings(path);
    EXPECT_EQ(simple.lblSimpleBitrateValue->text(), "150");
    EXPECT_EQ(simple.tbSimpleBitrate->value(), 150);
    EXPECT_FALSE(simple.chSimpleCbr->isEnabled());
}

// Starts from edited Expert pages and loads a file that does not exist. This must refresh once,
// switch to Simple, and restore five defaults: encoding, quality target, user parameters off and
// empty, and CRC on.
TEST_F(SettingsPagesTest, LoadingAMissingFileShowsTheFiveDefaultsAtOnce) {
    binder.setMode(ModeChoice::Expert);
    click({"rbCLDecoding", "chUseOnlyUserParams", "rbSimpleBitrate", "chCrc"});
    type("edUserParams", "-S");
    TempFolder folder;
    QSignalSpy refreshed(&binder, &SettingsBinder::commandLineRefreshed);
    model.LoadLameSettings(folder.file("missing.ini"));
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(window.modes, std::vector<ModeChoice>{ModeChoice::Simple});
    EXPECT_TRUE(control<QRadioButton>("rbCLEncoding")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("rbSimpleQuality")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chUseOnlyUserParams")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("edUserParams")->text().isEmpty());
    EXPECT_TRUE(control<QCheckBox>("chCrc")->isChecked());
    EXPECT_FALSE(simple.tbSimpleBitrate->isEnabled());
}

// Reset switches to Simple and restores the preset settings type at index 1, CRC off, empty user
// parameters and the quality target. The ABR bitrate type and the decoding choice keep their
// clicked state.
TEST_F(SettingsPagesTest, ResetShowsTheDefaultsButKeepsBitrateTypeAndViewChoice) {
    binder.setMode(ModeChoice::Expert);
    click({"rbLameCustom", "rbAbr", "rbCLDecoding", "chCrc", "rbSimpleBitrate"});
    type("edUserParams", "--quiet");
    QSignalSpy refreshed(&binder, &SettingsBinder::commandLineRefreshed);

    model.ResetToDefaults();
    EXPECT_EQ(refreshed.count(), 1);
    EXPECT_EQ(window.modes, std::vector<ModeChoice>{ModeChoice::Simple});
    EXPECT_EQ(settings().GENERAL.Mode, ModeChoice::Simple);
    EXPECT_TRUE(control<QRadioButton>("rbLamePresets")->isChecked());
    EXPECT_EQ(control<QComboBox>("cbPresets")->currentIndex(), 1);
    EXPECT_TRUE(control<QRadioButton>("rbAbr")->isChecked());
    EXPECT_TRUE(control<QRadioButton>("rbCLDecoding")->isChecked());
    EXPECT_FALSE(control<QCheckBox>("chCrc")->isChecked());
    EXPECT_TRUE(control<QLineEdit>("edUserParams")->text().isEmpty());
    EXPECT_TRUE(control<QRadioButton>("rbSimpleQuality")->isChecked());
    EXPECT_EQ(simple.lblSimpleBitrateValue->text(), "192");
    EXPECT_EQ(simple.lblSimpleQualityValue->text(), "80");
    EXPECT_EQ(GetEncodingParams(settings(), false), "-V 2 --vbr-new <input_file> <output_file>");
}

// With the bitrate target and CBR checked, 200 greys the CBR box and gives "--preset 200", while
// 224 enables it and gives "--preset cbr 224". At 8 the box is greyed again but still checked, so
// greying keeps the value.
TEST_F(SettingsPagesTest, ConstantBitrateFollowsTheSlider) {
    click({"rbSimpleBitrate", "chSimpleCbr"});
    simple.tbSimpleBitrate->setValue(200);
    EXPECT_EQ(simple.lblSimpleBitrateValue->text(), "200");
    EXPECT_FALSE(simple.chSimpleCbr->isEnabled());
    EXPECT_TRUE(view().endsWith("--preset 200 <input_file> <output_file>")) << view().toStdString();
    simple.tbSimpleBitrate->setValue(224);
    EXPECT_TRUE(simple.chSimpleCbr->isEnabled());
    EXPECT_TRUE(simple.chSimpleCbr->isChecked());
    EXPECT_TRUE(view().endsWith("--preset cbr 224 <input_file> <output_file>"))
        << view().toStdString();
    simple.tbSimpleBitrate->setValue(8);
    EXPECT_FALSE(simple.chSimpleCbr->isEnabled());
    EXPECT_TRUE(simple.chSimpleCbr->isChecked());
}

// The label shows ten times the position; the slider's hint names the "-V" level the
// command line gets and its typical bitrate.
TEST_F(SettingsPagesTest, QualitySliderShowsTenTimesItsPositionAndHintsItsLevel) {
    // The "-V" level is ten minus the position in these cases: 1 gives -V 9, 8 gives -V 2 and 10
    // gives -V 0.
    simple.tbSimpleQuality->setValue(1);
    EXPECT_EQ(simple.lblSimpleQualityValue->text(), "10");
    EXPECT_TRUE(view().contains("-V 9 ")) << view().toStdString();
    EXPECT_EQ(simple.tbSimpleQuality->toolTip(), "V9 ~65 kbps");
    simple.tbSimpleQuality->setValue(8);
    EXPECT_TRUE(view().contains("-V 2 ")) << view().toStdString();
    EXPECT_EQ(simple.tbSimpleQuality->toolTip(), "V2 ~190 kbps");
    simple.tbSimpleQuality->setValue(10);
    EXPECT_EQ(simple.lblSimpleQualityValue->text(), "100");
    EXPECT_TRUE(view().contains("-V 0 ")) << view().toStdString();
    EXPECT_EQ(simple.tbSimpleQuality->toolTip(), "V0 ~245 kbps");
}

// Expects ticks at 16, 32, … 320, twenty in all. Single and page steps of 1 make each key press
// move the bitrate by one.
TEST_F(SettingsPagesTest, BitrateSliderTicksEverySixteen) {
    std::vector<int> expected;
    for (int tick = 16; tick <= 320; tick += 16)
        expected.push_back(tick);
    EXPECT_EQ(simple.tbSimpleBitrate->ticks(), expected);
    EXPECT_EQ(expected.size(), 20u);
    EXPECT_EQ(simple.tbSimpleBitrate->singleStep(), 1);
    EXPECT_EQ(simple.tbSimpleBitrate->pageStep(), 1);
    EXPECT_EQ(simple.tbSimpleQuality->tickInterval(), 1);
}

// In Expert mode each click reaches the view. CRC adds "-p", preset index 2 gives "extreme",
// decoding replaces the encoding options with "--decode", and user parameters go before the file
// placeholders.
TEST_F(SettingsPagesTest, ExpertClicksShowInTheView) {
    binder.setMode(ModeChoice::Expert);
    EXPECT_EQ(view(), "/usr/bin/lame --preset standard <input_file> <output_file>");
    click("chCrc");
    EXPECT_EQ(view(), "/usr/bin/lame --preset standard -p <input_file> <output_file>");
    choose("cbPresets", 2);
    EXPECT_EQ(view(), "/usr/bin/lame --preset extreme -p <input_file> <output_file>");
    click("rbCLDecoding");
    EXPECT_EQ(settings().GENERAL.CLParams, CLParamsChoice::Decoding);
    EXPECT_EQ(view(), "/usr/bin/lame --decode <input_file> <output_file>");
    type("edUserParams", "--quiet");
    EXPECT_EQ(view(), "/usr/bin/lame --decode --quiet <input_file> <output_file>");
}

TEST_F(SettingsPagesTest, ViewShowsTheLamePathAsConfigured) {
    // The path appears in the view exactly as given, including the unquoted space.
    binder.setLamePath("/opt/my lame/lame");
    EXPECT_EQ(view(), "/opt/my lame/lame -V 2 --vbr-new <input_file> <output_file>");
    click("rbCLDecoding");
    EXPECT_EQ(view(), "/opt/my lame/lame --decode <input_file> <output_file>");
}

// The first QToolButton child of the UpDown is the up arrow; one click gives 193. Typing "abc"
// keeps the last valid value. A typed 500 reaches the command line even though the arrows stop at
// 310.
TEST_F(SettingsPagesTest, SpinArrowsAndTypedTexts) {
    binder.setMode(ModeChoice::Expert);
    click({"rbLameCustom", "rbAbr"});
    const auto arrows = control<UpDown>("udAbrBitrate")->findChildren<QToolButton*>();
    ASSERT_EQ(arrows.size(), 2);
    arrows[0]->click(); // up
    EXPECT_EQ(control<QLineEdit>("edAbrBitrate")->text(), "193");
    EXPECT_EQ(settings().EXPERT_BASIC.BitrateABR.value(), 193);
    EXPECT_TRUE(view().contains("--abr 193 ")) << view().toStdString();
    type("edAbrBitrate", "abc");
    EXPECT_EQ(settings().EXPERT_BASIC.BitrateABR.value(), 193);
    EXPECT_TRUE(view().contains("--abr 193 ")) << view().toStdString();
    type("edAbrBitrate", "500");
    EXPECT_TRUE(view().contains("--abr 500 ")) << view().toStdString();
    // The top of the range stops the arrows.
    type("edAbrBitrate", "310");
    arrows[0]->click();
    EXPECT_EQ(control<QLineEdit>("edAbrBitrate")->text(), "310");
}

// Renaming the current item, as a translation would, must move neither the combo box's index nor
// the stored Preset index.
TEST_F(SettingsPagesTest, TranslatedListItemsKeepTheChoice) {
    auto* presets = control<QComboBox>("cbPresets");
    EXPECT_EQ(presets->currentIndex(), 1);
    presets->setItemText(1, "Standard (~192 kbit/s)");
    EXPECT_EQ(presets->currentIndex(), 1);
    EXPECT_EQ(settings().EXPERT_BASIC.Preset.index(), 1);
}

// The columns of a painted scale that hold pixels of a colour's hue. Smoothed text mixes
// the colour with the background, so a pixel counts when the colour's strongest channel
// clearly dominates in it (or, for grey, when it is clearly darker than the background).
std::vector<int> columnsIn(const QImage& image, const QColor& colour) {
    // Maroon and green must beat both other channels by more than 40. Any other colour is matched
    // as grey: channel spread under 20 and HSV value under 200 against the white fill, e.g. (120,
    // 120, 125) has spread 5 and value 125 and matches.
    auto matches = [&colour](const QColor& pixel) {
        if (colour == ScaleBox::maroon())
            return pixel.red() - std::max(pixel.green(), pixel.blue()) > 40;
        if (colour == ScaleBox::green())
            return pixel.green() - std::max(pixel.red(), pixel.blue()) > 40;
        const int spread = std::max({pixel.red(), pixel.green(), pixel.blue()}) -
                           std::min({pixel.red(), pixel.green(), pixel.blue()});
        return spread < 20 && pixel.value() < 200;
    };
    std::vector<int> columns;
    // The scan is column by column and breaks at the first matching pixel, so each x is pushed at
    // most once, in ascending order. front() and back() are therefore the leftmost and rightmost
    // columns.
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (matches(image.pixelColor(x, y))) {
                columns.push_back(x);
                break;
            }
    return columns;
}

// Paints only the scale onto a white image of the box's size, giving columnsIn a known background.
QImage paintScale(const ScaleBox& box) {
    QImage image(box.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    box.paintScale(painter);
    return image;
}

// With the quality target, only the quality scale has maroon and green ends, and the bitrate scale
// shows just its base colour. Choosing the bitrate target swaps this. The maroon "8" must sit
// where SimpleScale::bitrateLeft places it, shifted by ScaleBox::Overhang, and the green "320"
// must end inside the box.
TEST_F(SettingsPagesTest, ScalesColourTheirEndsOnlyForTheTarget) {
    simple.resize(474, 400);
    simple.show();
    QApplication::processEvents();
    // The position checks below need a box that is laid out wide enough; this stops the test when
    // it is not.
    ASSERT_GT(simple.pbox->width(), 200);

    QImage quality = paintScale(*simple.pboxq);
    EXPECT_FALSE(columnsIn(quality, ScaleBox::maroon()).empty());
    EXPECT_FALSE(columnsIn(quality, ScaleBox::green()).empty());
    QImage bitrate = paintScale(*simple.pbox);
    EXPECT_TRUE(columnsIn(bitrate, ScaleBox::maroon()).empty());
    EXPECT_TRUE(columnsIn(bitrate, ScaleBox::green()).empty());
    EXPECT_FALSE(columnsIn(bitrate, simple.pbox->baseColour()).empty());

    click("rbSimpleBitrate");
    bitrate = paintScale(*simple.pbox);
    const auto maroon = columnsIn(bitrate, ScaleBox::maroon());
    const auto green = columnsIn(bitrate, ScaleBox::green());
    ASSERT_FALSE(maroon.empty());
    ASSERT_FALSE(green.empty());
    // "8" at the left end, "320" ending inside the right edge.
    const QFontMetrics metrics(simple.pbox->font());
    const int width = simple.pbox->scaleWidth();
    const int offset = ScaleBox::Overhang;
    const int eightLeft =
        offset + SimpleScale::bitrateLeft(8, width, metrics.horizontalAdvance("8"));
    // One column of slack on the left allows for smoothed glyph edges.
    EXPECT_GE(maroon.front(), eightLeft - 1);
    EXPECT_LE(maroon.back(), eightLeft + metrics.horizontalAdvance("8"));
    const int lastLeft =
        offset + SimpleScale::bitrateLeft(320, width, metrics.horizontalAdvance("320"));
    EXPECT_GE(green.front(), lastLeft - 1);
    EXPECT_LT(green.back(), simple.pbox->width() - 1);
    // The slider spans the scale's width, inside the overhang.
    EXPECT_EQ(simple.tbSimpleBitrate->width(), width);
    quality = paintScale(*simple.pboxq);
    EXPECT_TRUE(columnsIn(quality, ScaleBox::maroon()).empty());
    EXPECT_TRUE(columnsIn(quality, ScaleBox::green()).empty());
    // The box is one text line high plus 2 pixels.
    EXPECT_EQ(simple.pbox->height(), QFontMetrics(simple.pbox->font()).height() + 2);
}

// The Simple panel sits at spare - spare / 2, so an odd spare puts the extra pixel on the left:
// spare 11 gives x = 11 - 5 = 6. In a small window the Basic page scrolls from the origin. After
// growing, it is centred and the horizontal scroll drops back to 0.
TEST_F(SettingsPagesTest, PanelsStayCentred) {
    simple.resize(601, 500);
    simple.show();
    QApplication::processEvents();
    const int spare = simple.pnSimple->parentWidget()->width() - simple.pnSimple->width();
    EXPECT_EQ(simple.pnSimple->x(), spare - spare / 2);

    basic.resize(200, 150);
    basic.show();
    QApplication::processEvents();
    EXPECT_EQ(basic.pnBasic->pos(), QPoint(0, 0));
    auto* area = basic.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    area->horizontalScrollBar()->setValue(50);
    basic.resize(2000, 1500);
    QApplication::processEvents();
    EXPECT_GT(basic.pnBasic->x(), 0);
    EXPECT_EQ(area->horizontalScrollBar()->value(), 0);
}

// Lengthening one caption must widen the Basic panel and recentre it with the same spare - spare /
// 2 rule.
TEST_F(SettingsPagesTest, LongerCaptionsKeepThePanelCentred) {
    basic.resize(1600, 900);
    basic.show();
    QApplication::processEvents();
    const int narrowWidth = basic.pnBasic->width();
    control<QRadioButton>("rbLameCustom")->setText(QString(60, QLatin1Char('W')));
    // The size change travels up the nested layouts one posted event at a time.
    ASSERT_TRUE(QTest::qWaitFor([&] { return basic.pnBasic->width() > narrowWidth; }));
    const int spare = basic.pnBasic->parentWidget()->width() - basic.pnBasic->width();
    EXPECT_EQ(basic.pnBasic->x(), spare - spare / 2);
}

} // namespace
