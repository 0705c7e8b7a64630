/*
 * Tests TagPage, the Qt page of MP3 tag fields: each control exists under its object name and
 * caption, InitComboBoxes fills the pick lists from files or built-in lists, FillTagRec reads the
 * controls into a TTagRec and ClearTagControls resets them, the file-name action inserts the
 * placeholder, and enabled states follow the check boxes. Each test builds a fresh page whose
 * pick-list files do not exist yet, so the built-in lists are used.
 */
#include "tagging/tag_page.h"

#include "temp_folder.h"

#include "controls/button_ex.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

class TagPageTest : public ::testing::Test {
protected:
    TagPageTest() {
        // Neither file exists yet, so both lists fall back to the built-in ones.
        m_page.InitComboBoxes(m_folder.file("genres.txt"), m_folder.file("lcat.txt"));
        m_page.ClearTagControls();
    }
    TempFolder m_folder;
    // Declared after m_folder so the folder is built before the page constructor uses it and
    // destroyed after the page.
    TagPage m_page;
};

TEST_F(TagPageTest, EveryControlCarriesItsName) {
    const std::pair<const char*, const char*> labels[] = {
        {"lblArtist", "Artist :"},        {"lblAlbum", "Album :"},
        {"lblTitle", "Title :"},          {"lblSubtitle", "Subtitle/Opus :"},
        {"lblBand", "Band/Orchestra :"},  {"lblComposer", "Composer :"},
        {"lblConductor", "Conductor :"},  {"lblGenre", "Genre :"},
        {"lblLCat", "Larger category :"}, {"lblTrackNo", "Track number :"},
        {"lblTrackNo2", "  /  "},         {"lblPartOfSet", "Part of set :"},
        {"lblPartOfSet2", "  /  "},       {"lblYear", "Year :"},
        {"lblComment", "Comment :"},
    };
    for (const auto& [name, caption] : labels) {
        // findChild looks the control up by its object name.
        auto* label = m_page.findChild<QLabel*>(name);
        ASSERT_NE(label, nullptr) << name;
        EXPECT_EQ(label->text(), caption) << name;
    }
    for (const char* name :
         {"edArtist", "edAlbum", "edTitle", "edSubtitle", "edBand", "edComposer", "edConductor"})
        EXPECT_NE(m_page.findChild<QLineEdit*>(name), nullptr) << name;
    for (const char* name : {"cbGenres", "cbLCat", "cbTrackNo", "cbTrackNo2", "cbPartOfSet",
                             "cbPartOfSet2", "cbYear"}) {
        auto* combo = m_page.findChild<QComboBox*>(name);
        ASSERT_NE(combo, nullptr) << name;
        EXPECT_TRUE(combo->isEditable()) << name;
    }
    EXPECT_NE(m_page.findChild<QPlainTextEdit*>("meComment"), nullptr);
    const std::pair<const char*, const char*> boxes[] = {
        {"chAddId3Tag", "Add ID3v2 Tag"},
        {"chAutoNumbering", " Auto numbering"},
        {"chAddEncoderInfo", "Add encoder info"},
        {"chTagFromSource", "Take tags from FLAC and Ogg files"}};
    for (const auto& [name, caption] : boxes) {
        auto* box = m_page.findChild<QCheckBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(box->text(), caption);
        // After construction and ClearTagControls every check box is checked.
        EXPECT_TRUE(box->isChecked()) << name;
    }
    ASSERT_NE(m_page.findChild<QAction*>("actEnterFileName"), nullptr);
    EXPECT_EQ(m_page.actEnterFileName->text(), "<- FN");
    EXPECT_NE(m_page.findChild<TButtonEx*>("btnFN"), nullptr);
}

TEST_F(TagPageTest, InitComboBoxesFillsThePickLists) {
    // 115 and 9 are the sizes of the built-in genre and category lists.
    EXPECT_EQ(m_page.cbGenres->count(), 115);
    EXPECT_EQ(m_page.cbLCat->count(), 9);
    for (QComboBox* combo :
         {m_page.cbTrackNo, m_page.cbTrackNo2, m_page.cbPartOfSet, m_page.cbPartOfSet2}) {
        ASSERT_EQ(combo->count(), 50);
        EXPECT_EQ(combo->itemText(49), "50");
    }
    EXPECT_EQ(m_page.cbYear->count(), 151);

    m_folder.write("genres.txt", "");
    m_folder.write("lcat.txt", "Oratorio\nRequiem\n");
    // Calling InitComboBoxes again replaces the lists: the empty genre file leaves no genres,
    // while the number lists stay at 50.
    m_page.InitComboBoxes(m_folder.file("genres.txt"), m_folder.file("lcat.txt"));
    EXPECT_EQ(m_page.cbGenres->count(), 0);
    ASSERT_EQ(m_page.cbLCat->count(), 2);
    EXPECT_EQ(m_page.cbLCat->itemText(1), "Requiem");
    EXPECT_EQ(m_page.cbTrackNo->count(), 50);
}

TEST_F(TagPageTest, ClearTagControlsAndFillTagRec) {
    // The trailing space must survive: the text is not trimmed.
    m_page.edArtist->setText("Motörhead ");
    m_page.edTitle->setText("Track <FILENAME>");
    // Index 2 of the built-in genres is "Acid Punk".
    m_page.cbGenres->setCurrentIndex(2);
    m_page.cbLCat->setEditText("My own category");
    m_page.cbTrackNo->setEditText("4");
    m_page.cbTrackNo2->setEditText("12");
    m_page.cbPartOfSet->setEditText("1");
    m_page.cbPartOfSet2->setEditText("2");
    // Index 0 of the year list is "1950".
    m_page.cbYear->setCurrentIndex(0);
    m_page.meComment->setPlainText("line one\nline two");
    TTagRec rec;
    // A field the page has no control for must be cleared by FillTagRec.
    rec.EncodedBy = "left over";
    m_page.FillTagRec(rec);
    EXPECT_EQ(rec.Artist, "Motörhead ");
    EXPECT_EQ(rec.Title, "Track <FILENAME>");
    EXPECT_EQ(rec.Genre, "Acid Punk");
    EXPECT_EQ(rec.LargerCategory, "My own category");
    EXPECT_EQ(rec.TrackNo, "4");
    EXPECT_EQ(rec.TrackCount, "12");
    EXPECT_EQ(rec.PartOfSet, "1");
    EXPECT_EQ(rec.PartOfSetCount, "2");
    EXPECT_EQ(rec.Year, "1950");
    // The plain-text newline is stored as CRLF.
    EXPECT_EQ(rec.Comment, "line one\r\nline two");
    EXPECT_EQ(rec.EncodedBy, "");

    m_page.chAddEncoderInfo->setChecked(false);
    // ClearTagControls resets the fields but leaves the check boxes as they were.
    m_page.ClearTagControls();
    m_page.FillTagRec(rec);
    TTagRec cleared;
    // A cleared page has the placeholder as its title and every other field empty.
    cleared.Title = "<FILENAME>";
    EXPECT_EQ(rec.Artist, cleared.Artist);
    EXPECT_EQ(rec.Title, cleared.Title);
    EXPECT_EQ(rec.Genre, "");
    EXPECT_EQ(rec.TrackNo, "");
    EXPECT_EQ(rec.Year, "");
    EXPECT_EQ(rec.Comment, "");
    // No genre is selected after clearing.
    EXPECT_EQ(m_page.cbGenres->currentIndex(), -1);
    EXPECT_FALSE(m_page.chAddEncoderInfo->isChecked());
    // tagOptions reads the check boxes and passes the encoder parameters through unchanged.
    const TagOptions options = m_page.tagOptions("-b 128");
    EXPECT_TRUE(options.autoNumbering);
    EXPECT_FALSE(options.addEncoderInfo);
    EXPECT_EQ(options.encodingParams, "-b 128");
}

TEST_F(TagPageTest, EnterFileNameInsertsThePlaceholderAtTheCaret) {
    struct Case {
        const char* title;
        int caret;
        int selectionLength;
        const char* expected;
    };
    // A title that is exactly the upper-case placeholder is left alone, while the lower-case one
    // gets a second placeholder; a selection is replaced by the placeholder.
    const Case cases[] = {
        {"<FILENAME>", 10, 0, "<FILENAME>"},
        {"<filename>", 10, 0, "<filename><FILENAME>"},
        {"My ", 3, 0, "My <FILENAME>"},
        {"My song", 3, 4, "My <FILENAME>"},
        {"My <FILENAME>", 0, 0, "<FILENAME>My <FILENAME>"},
        {"", 0, 0, "<FILENAME>"},
    };
    for (const auto& c : cases) {
        m_page.edTitle->setText(c.title);
        // setSelection also puts the caret at the end of the selection.
        if (c.selectionLength)
            m_page.edTitle->setSelection(c.caret, c.selectionLength);
        else
            m_page.edTitle->setCursorPosition(c.caret);
        m_page.actEnterFileName->trigger();
        EXPECT_EQ(m_page.edTitle->text().toStdString(), c.expected) << c.title;
    }
}

TEST_F(TagPageTest, TagControlsFollowTheCheckBoxes) {
    // Checks a sample of the fields and check boxes together with the file-name action.
    const auto fieldsEnabled = [this] {
        for (QWidget* control : std::initializer_list<QWidget*>{
                 m_page.edArtist, m_page.edTitle, m_page.cbGenres, m_page.cbYear, m_page.meComment,
                 m_page.chAutoNumbering, m_page.chAddEncoderInfo})
            if (!control->isEnabled())
                return false;
        return m_page.actEnterFileName->isEnabled();
    };
    EXPECT_TRUE(fieldsEnabled());
    // With auto numbering checked the track number boxes are disabled, while the part-of-set box
    // stays enabled.
    EXPECT_FALSE(m_page.cbTrackNo->isEnabled());
    EXPECT_FALSE(m_page.cbTrackNo2->isEnabled());
    EXPECT_TRUE(m_page.cbPartOfSet->isEnabled());

    m_page.chAutoNumbering->setChecked(false);
    EXPECT_TRUE(m_page.cbTrackNo->isEnabled());
    EXPECT_TRUE(m_page.cbTrackNo2->isEnabled());

    // Turning the ID3v2 tag off disables every field and option except its own box, so it can be
    // turned back on.
    m_page.chAddId3Tag->setChecked(false);
    EXPECT_FALSE(m_page.edArtist->isEnabled());
    EXPECT_FALSE(m_page.chAutoNumbering->isEnabled());
    EXPECT_FALSE(m_page.cbTrackNo->isEnabled());
    EXPECT_FALSE(m_page.actEnterFileName->isEnabled());
    EXPECT_FALSE(m_page.chTagFromSource->isEnabled());
    EXPECT_TRUE(m_page.chAddId3Tag->isEnabled());
}

} // namespace
