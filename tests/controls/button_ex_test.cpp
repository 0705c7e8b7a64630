/*
 * Tests the custom push button and its style presets mostly through pure helpers that take an
 * explicit State instead of live widget state. look() picks pen, fill, focus-rectangle and text
 * colours; place() positions text and glyph; washedOut() produces a disabled glyph; paint() draws
 * into an offscreen image whose pixels are compared against marker colours. MarkedButton gives
 * every colour slot its own value, so one sampled pixel names the slot that was used. The last
 * tests send real enter and leave events, apply ButtonStyles presets and check sizeHint().
 */
#include "controls/button_ex.h"
#include "controls/button_styles.h"

#include <QApplication>
#include <QEnterEvent>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Several defaults and presets are expected to equal this active-palette button colour, so the
// comparisons follow whatever style the test run uses.
QColor face() {
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

// Fonts drawn without smoothing, so text pixels carry exactly the text colour.
QFont sharp(int pixels = 12) {
    QFont font("DejaVu Sans");
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Paints through paint() with the given State rather than the widget's own, so every state can be
// drawn without events. The image is filled cyan first, which differs from every marker colour, so
// a pixel the button leaves unpainted cannot pass as a chosen colour.
QImage paintState(const TButtonEx& button, const TButtonEx::State& state) {
    QImage image(button.size(), QImage::Format_RGB32);
    image.fill(Qt::cyan);
    QPainter painter(&image);
    button.paint(painter, state);
    return image;
}

// An RGB32 pixel is opaque, so wrapping it in QColor compares equal to the alpha-255 QColor(r, g,
// b) literals the tests use.
QColor at(const QImage& image, int x, int y) {
    return QColor(image.pixel(x, y));
}

// Bounds are inclusive because QRect::right() and bottom() are the last pixels inside the
// rectangle. Returns on the first exact match; an empty area has bottom above top and yields
// false.
bool containsColor(const QImage& image, const QRect& area, const QColor& color) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (at(image, x, y) == color)
                return true;
    return false;
}

// A button whose every colour and font colour is distinct, so a pixel tells which one
// was chosen.
struct MarkedButton {
    // Nonempty text gives the text-colour check something to find.
    TButtonEx button{"Convert"};
    // Border colours differ only in red (10 to 40), fills only in green, focus rectangles only in
    // blue, and text colours are greys 1 to 4, so each expected value identifies a single slot.
    MarkedButton() {
        button.resize(120, 40);
        button.setFont(sharp());
        QPalette palette = button.palette();
        // Normal text colour comes from the palette's ButtonText rather than from a setter. The
        // over, down and focus colours each have their own ControlFont.
        palette.setColor(QPalette::ButtonText, QColor(1, 1, 1));
        button.setPalette(palette);
        button.setFontOver({sharp(), QColor(2, 2, 2)});
        button.setFontDown({sharp(), QColor(3, 3, 3)});
        button.setFontFocus({sharp(), QColor(4, 4, 4)});
        button.setColorBorder(QColor(10, 0, 0));
        button.setColorBorderOver(QColor(20, 0, 0));
        button.setColorBorderDown(QColor(30, 0, 0));
        button.setColorBorderInactive(QColor(40, 0, 0));
        button.setColorBg(QColor(0, 10, 0));
        button.setColorOver(QColor(0, 20, 0));
        button.setColorDown(QColor(0, 30, 0));
        button.setColorInactive(QColor(0, 40, 0));
        button.setColorFocusRect(QColor(0, 0, 10));
        button.setColorFocusRectOver(QColor(0, 0, 20));
        button.setColorFocusRectDown(QColor(0, 0, 30));
    }
};

} // namespace

// On a fresh button ColorBg and ColorInactive both equal face(), so a disabled default button
// fills like an enabled one. The over, down and focus fonts are bold and coloured with the
// palette's WindowText.
TEST(TButtonEx, ANewButtonHasTheClassDefaults) {
    const TButtonEx button;
    EXPECT_FALSE(button.ShowFocusRect());
    EXPECT_EQ(button.PenWidth(), 2);
    EXPECT_EQ(button.PenWidthDefault(), 3);
    for (const ControlFont* font : {&button.FontOver(), &button.FontDown(), &button.FontFocus()}) {
        EXPECT_TRUE(font->font.bold());
        EXPECT_EQ(font->color, QApplication::palette().color(QPalette::WindowText));
    }
    EXPECT_EQ(button.ColorBorder(), QColor(0, 0, 0));
    EXPECT_EQ(button.ColorBorderOver(), QColor(80, 80, 80));
    EXPECT_EQ(button.ColorBorderDown(), QColor(120, 120, 120));
    EXPECT_EQ(button.ColorBorderInactive(),
              QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    EXPECT_EQ(button.ColorFocusRect(), QColor(128, 128, 128));
    EXPECT_EQ(button.ColorFocusRectOver(), QColor(80, 80, 80));
    EXPECT_EQ(button.ColorFocusRectDown(), QColor(120, 120, 120));
    EXPECT_EQ(button.ColorBg(), face());
    EXPECT_EQ(button.ColorOver(), QColor(247, 239, 223));
    EXPECT_EQ(button.ColorDown(), QColor(242, 235, 183));
    EXPECT_EQ(button.ColorInactive(), face());
    EXPECT_EQ(button.GlyphTransparentColor(), QColor(255, 0, 255));
    EXPECT_EQ(button.GlyphTransparentMode(), TButtonEx::tmFixed);
    EXPECT_EQ(button.RoundingX(), 0);
    EXPECT_EQ(button.RoundingY(), 0);
}

// The table fixes the precedence look() applies. Pressed beats hover and focus; hover beats focus;
// focus alone changes only the text colour. Disabled uses the inactive border and fill and grey
// text, while its focus-rectangle colour still follows hover. S{} must look normal while the
// all-false state is disabled, so State's fourth field defaults to true.
TEST(TButtonEx, ColoursAndFontFollowTheState) {
    MarkedButton marked;
    struct Case {
        const char* name;
        TButtonEx::State state;
        QColor pen, fill, focusRect, text;
    };
    using S = TButtonEx::State;
    const Case cases[] = {
        {"normal", S{}, {10, 0, 0}, {0, 10, 0}, {0, 0, 10}, {1, 1, 1}},
        {"hovered",
         S{true, false, false, true, false},
         {20, 0, 0},
         {0, 20, 0},
         {0, 0, 20},
         {2, 2, 2}},
        {"pressed",
         S{false, true, false, true, false},
         {30, 0, 0},
         {0, 30, 0},
         {0, 0, 30},
         {3, 3, 3}},
        {"pressed under the mouse",
         S{true, true, false, true, false},
         {30, 0, 0},
         {0, 30, 0},
         {0, 0, 30},
         {3, 3, 3}},
        {"focused",
         S{false, false, true, true, false},
         {10, 0, 0},
         {0, 10, 0},
         {0, 0, 10},
         {4, 4, 4}},
        {"focused under the mouse",
         S{true, false, true, true, false},
         {20, 0, 0},
         {0, 20, 0},
         {0, 0, 20},
         {2, 2, 2}},
        {"focused and pressed",
         S{false, true, true, true, false},
         {30, 0, 0},
         {0, 30, 0},
         {0, 0, 30},
         {3, 3, 3}},
        {"disabled",
         S{false, false, false, false, false},
         {40, 0, 0},
         {0, 40, 0},
         {0, 0, 10},
         {128, 128, 128}},
        {"disabled under the mouse",
         S{true, false, false, false, false},
         {40, 0, 0},
         {0, 40, 0},
         {0, 0, 20},
         {128, 128, 128}},
    };
    for (const auto& c : cases) {
        // The Look is checked first, then the painted image, so a mismatch shows whether selection
        // or drawing went wrong.
        const TButtonEx::Look look = marked.button.look(c.state);
        EXPECT_EQ(look.pen, c.pen) << c.name;
        EXPECT_EQ(look.fill, c.fill) << c.name;
        EXPECT_EQ(look.focusRect, c.focusRect) << c.name;
        EXPECT_EQ(look.text.color, c.text) << c.name;

        // The painted button shows the same choice: border at the edge, fill inside,
        // text in its colour.
        const QImage image = paintState(marked.button, c.state);
        // Pixel (0, 0) is border colour because the rounding defaults to zero. Pixels x = 0 and 1
        // at mid-height y = 20 are border and x = 2 is fill, which is the default PenWidth of 2.
        EXPECT_EQ(at(image, 0, 0), c.pen) << c.name;
        EXPECT_EQ(at(image, 1, 20), c.pen) << c.name;
        EXPECT_EQ(at(image, 2, 20), c.fill) << c.name;
        // The search rectangle covers the middle of the 120 by 40 button, where the centred text
        // lies. Disabled text must appear there in grey 128.
        EXPECT_TRUE(containsColor(image, QRect(20, 5, 80, 30), c.text)) << c.name;
    }
}

// Uses the pixel layout of the 120-pixel-wide button.
TEST(TButtonEx, FocusFrameAndDefaultButtonFrame) {
    MarkedButton marked;
    TButtonEx& button = marked.button;
    const TButtonEx::State focused{false, false, true, true, false};
    // Without ShowFocusRect no frame is drawn.
    EXPECT_EQ(at(paintState(button, focused), 5, 20), QColor(0, 10, 0));
    // The focus frame is a one-pixel line inset 5 from each edge: x = 5 carries it, x = 4 and 6
    // are fill, and on the right it sits at 120 - 1 - 5 = 114. Hovering switches it to the over
    // focus colour.
    button.setShowFocusRect(true);
    QImage image = paintState(button, focused);
    EXPECT_EQ(at(image, 5, 20), QColor(0, 0, 10));
    EXPECT_EQ(at(image, 4, 20), QColor(0, 10, 0));
    EXPECT_EQ(at(image, 6, 20), QColor(0, 10, 0));
    EXPECT_EQ(at(image, 114, 20), QColor(0, 0, 10));
    image = paintState(button, {true, false, true, true, false});
    EXPECT_EQ(at(image, 5, 20), QColor(0, 0, 20));

    // The default button's border is drawn again with PenWidthDefault.
    const TButtonEx::State isDefault{false, false, false, true, true};
    // With the default flag the border is three pixels wide (PenWidthDefault 3): x = 2 is still
    // border colour and x = 3 is fill. A disabled default button draws that wider border in the
    // inactive colour.
    image = paintState(button, isDefault);
    EXPECT_EQ(at(image, 2, 20), QColor(10, 0, 0));
    EXPECT_EQ(at(image, 3, 20), QColor(0, 10, 0));
    image = paintState(button, {false, false, false, false, true});
    EXPECT_EQ(at(image, 2, 20), QColor(40, 0, 0));
}

// Each term is halved and truncated on its own, so results can differ by one from exact centring.
// For glyph on top, 15/2 + 41/2 + 5/2 = 7 + 20 + 2 = 29, while (15 + 41 + 5)/2 = 30.
TEST(TButtonEx, PlacesTextAndGlyphWithTruncatingDivisions) {
    // Odd sizes everywhere, so every division truncates.
    const QRect client(3, 2, 75, 41);
    const QSize text(31, 13), glyph(15, 15);
    const int spacing = 5;
    struct Case {
        const char* name;
        TButtonEx::GlyphLayout layout;
        bool hasGlyph;
        QPoint text, glyph;
    };
    // The "no glyph" row still passes a glyph size; its glyph point is a placeholder and is never
    // compared.
    const Case cases[] = {
        // x = 75/2 + 3 - 31/2, y = 41/2 + 2 - 13/2
        {"no glyph", TButtonEx::blGlyphLeft, false, {25, 16}, {0, 0}},
        // x = (15 + 75 + 5 - 31)/2 + 3; glyph x - 5 - 15, 41/2 - 15/2
        {"glyph left", TButtonEx::blGlyphLeft, true, {35, 16}, {15, 13}},
        // x = 75/2 + 3 - (15 + 5 + 31)/2; glyph x + 31 + 5
        {"glyph right", TButtonEx::blGlyphRight, true, {15, 16}, {51, 13}},
        // y = 15/2 + 41/2 + 2 + 5/2 - 13/2; glyph 75/2 + 3 - 15/2, y - 5 - 15
        {"glyph on top", TButtonEx::blGlyphTop, true, {25, 25}, {33, 5}},
        // y = 41/2 + 2 - 15/2 - 5/2 - 13/2; glyph y + 13 + 5
        {"glyph at the bottom", TButtonEx::blGlyphBottom, true, {25, 7}, {33, 25}},
    };
    for (const auto& c : cases) {
        const TButtonEx::Placement placement =
            TButtonEx::place(client, text, glyph, spacing, c.layout, c.hasGlyph);
        EXPECT_EQ(placement.text, c.text) << c.name;
        if (c.hasGlyph) {
            EXPECT_EQ(placement.glyph, c.glyph) << c.name;
        }
    }
}

// Pixels exactly equal to the transparent colour pass through unchanged. Every other channel
// becomes round(0.3 × c) + 102, which blends it with 40% white. Example: (100, 200, 0) gives 30 +
// 102, 60 + 102 and 0 + 102, which is (132, 162, 102).
TEST(TButtonEx, DisabledGlyphIsWashedOutAroundItsTransparentPixels) {
    QImage glyph(3, 2, QImage::Format_RGB32);
    glyph.setPixel(0, 0, qRgb(255, 0, 255));
    glyph.setPixel(1, 0, qRgb(100, 200, 0));
    glyph.setPixel(2, 0, qRgb(255, 255, 255));
    glyph.setPixel(0, 1, qRgb(5, 5, 5));
    glyph.setPixel(1, 1, qRgb(255, 0, 254));
    glyph.setPixel(2, 1, qRgb(255, 0, 255));
    const QImage washed = TButtonEx::washedOut(glyph, QColor(255, 0, 255));
    // The result is a 24-bit image whatever depth the input had.
    EXPECT_EQ(washed.depth(), 24);
    EXPECT_EQ(at(washed, 0, 0), QColor(255, 0, 255));
    EXPECT_EQ(at(washed, 1, 0), QColor(132, 162, 102));
    EXPECT_EQ(at(washed, 2, 0), QColor(179, 179, 179)); // 76.5 rounds up
    EXPECT_EQ(at(washed, 0, 1), QColor(104, 104, 104)); // 1.5 rounds up
    EXPECT_EQ(at(washed, 1, 1), QColor(179, 102, 178)); // near magenta is not magenta
    EXPECT_EQ(at(washed, 2, 1), QColor(255, 0, 255));
}

// Checks that paint() applies transparency and washing to a real glyph, then checks automatic
// transparency.
TEST(TButtonEx, PaintsTheGlyphTransparentlyAndWashedOutWhenDisabled) {
    MarkedButton marked;
    TButtonEx& button = marked.button;
    // The text is cleared so the glyph is centred against zero-width text of the font's height,
    // which the place() call below reproduces.
    button.setText("");
    QImage glyph(16, 16, QImage::Format_RGB32);
    glyph.fill(QColor(255, 0, 0));
    glyph.setPixel(0, 0, qRgb(255, 0, 255));
    button.setGlyph(glyph);
    // No text: the glyph sits left of the centred empty text, vertically centred.
    const TButtonEx::Placement placement =
        TButtonEx::place(button.rect(), QSize(0, QFontMetrics(button.font()).height()),
                         glyph.size(), button.Spacing(), TButtonEx::blGlyphLeft, true);
    // Assumes paint() positions the glyph with the same place() computation on the full rect, so
    // corner is the glyph's top-left pixel on screen.
    const QPoint corner = placement.glyph;

    // The magenta corner is transparent and shows the normal fill; the red middle is drawn as is.
    QImage image = paintState(button, {});
    EXPECT_EQ(at(image, corner.x(), corner.y()), QColor(0, 10, 0));
    EXPECT_EQ(at(image, corner.x() + 8, corner.y() + 8), QColor(255, 0, 0));
    // Disabled, the corner shows the inactive fill and red (255, 0, 0) becomes (179, 102, 102) by
    // the washedOut() blend.
    image = paintState(button, {false, false, false, false, false});
    EXPECT_EQ(at(image, corner.x(), corner.y()), QColor(0, 40, 0));
    EXPECT_EQ(at(image, corner.x() + 8, corner.y() + 8), QColor(179, 102, 102));

    // Automatic transparency takes the bottom-left pixel's colour.
    glyph.setPixel(0, 15, qRgb(0, 255, 0));
    // In tmAuto mode the bottom-left pixel's green becomes transparent, so the green top-right
    // pixel shows fill while magenta at (0, 0) is now drawn as an ordinary colour.
    glyph.setPixel(15, 0, qRgb(0, 255, 0));
    button.setGlyph(glyph);
    button.setGlyphTransparentMode(TButtonEx::tmAuto);
    image = paintState(button, {});
    EXPECT_EQ(at(image, corner.x() + 15, corner.y()), QColor(0, 10, 0));
    EXPECT_EQ(at(image, corner.x(), corner.y()), QColor(255, 0, 255));
}

// Uses real events and grab() instead of an explicit State, so the widget's own tracking of hover,
// down and enabled must feed look(). Each enter and leave emits its signal exactly once.
TEST(TButtonEx, HoverAndPressShowOnTheWidget) {
    MarkedButton marked;
    TButtonEx& button = marked.button;
    QSignalSpy entered(&button, &TButtonEx::OnMouseEnter);
    QSignalSpy left(&button, &TButtonEx::OnMouseLeave);
    button.show();
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.hovered());
    EXPECT_EQ(entered.count(), 1);
    EXPECT_EQ(at(button.grab().toImage(), 2, 20), QColor(0, 20, 0));
    button.setDown(true);
    EXPECT_EQ(at(button.grab().toImage(), 2, 20), QColor(0, 30, 0));
    button.setDown(false);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.hovered());
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(at(button.grab().toImage(), 2, 20), QColor(0, 10, 0));
    button.setEnabled(false);
    EXPECT_EQ(at(button.grab().toImage(), 2, 20), QColor(0, 40, 0));
}

// All five presets share one PenWidth (1), PenWidthDefault (2), down colour, inactive fill,
// focus-rectangle colours and an 11-pixel, non-bold font. The presets differ in border, over,
// background and font colours. The shared ColorDown is the class's default ColorOver value. The
// flat-tool borders equal face(), the same as their background; the tool-bar variant also uses
// face() for its inactive border.
TEST(ButtonStyles, EachStyleGivesTheButtonItsColoursAndFonts) {
    const QColor greyText = QApplication::palette().color(QPalette::Disabled, QPalette::WindowText);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    struct Case {
        const char* name;
        ButtonStyles::Style style;
        QColor border, borderOver, borderDown, borderInactive, over, background;
        QString family;
        QColor textOver, textDown, textFocus;
    };
    const Case cases[] = {
        {"standard",
         ButtonStyles::Standard,
         {72, 72, 72},
         {80, 80, 80},
         {120, 120, 120},
         greyText,
         {216, 213, 207},
         face(),
         "Tahoma",
         windowText,
         windowText,
         windowText},
        {"flat tool",
         ButtonStyles::FlatTool,
         face(),
         {80, 80, 80},
         {120, 120, 120},
         greyText,
         {216, 213, 207},
         face(),
         "Tahoma",
         windowText,
         windowText,
         windowText},
        {"flat tool on the tool bar",
         ButtonStyles::FlatToolOnToolBar,
         face(),
         {80, 80, 80},
         {120, 120, 120},
         face(),
         {216, 213, 207},
         face(),
         "Tahoma",
         windowText,
         windowText,
         windowText},
        {"encode",
         ButtonStyles::Encode,
         {191, 21, 21},
         {244, 0, 0},
         {244, 0, 0},
         face(),
         Qt::white,
         {245, 240, 239},
         "Verdana",
         {244, 0, 0},
         {244, 0, 0},
         {202, 0, 0}},
        {"re-encode",
         ButtonStyles::Reencode,
         {20, 37, 192},
         {24, 0, 244},
         {67, 0, 244},
         face(),
         Qt::white,
         {245, 240, 239},
         "Verdana",
         {0, 55, 244},
         {13, 0, 244},
         {31, 0, 202}},
    };
    for (const auto& c : cases) {
        TButtonEx button;
        ButtonStyles::apply(button, c.style);
        EXPECT_FALSE(button.ShowFocusRect()) << c.name;
        EXPECT_EQ(button.PenWidth(), 1) << c.name;
        EXPECT_EQ(button.PenWidthDefault(), 2) << c.name;
        EXPECT_EQ(button.ColorBorder(), c.border) << c.name;
        EXPECT_EQ(button.ColorBorderOver(), c.borderOver) << c.name;
        EXPECT_EQ(button.ColorBorderDown(), c.borderDown) << c.name;
        EXPECT_EQ(button.ColorBorderInactive(), c.borderInactive) << c.name;
        EXPECT_EQ(button.ColorOver(), c.over) << c.name;
        EXPECT_EQ(button.ColorBg(), c.background) << c.name;
        EXPECT_EQ(button.ColorDown(), QColor(247, 239, 223)) << c.name;
        EXPECT_EQ(button.ColorInactive(), face()) << c.name;
        EXPECT_EQ(button.ColorFocusRect(), QColor(128, 128, 128)) << c.name;
        EXPECT_EQ(button.ColorFocusRectOver(), QColor(80, 80, 80)) << c.name;
        EXPECT_EQ(button.ColorFocusRectDown(), QColor(120, 120, 120)) << c.name;
        EXPECT_EQ(button.GlyphTransparentColor(), QColor(255, 0, 255)) << c.name;
        EXPECT_EQ(button.RoundingX() + button.RoundingY(), 0) << c.name;
        const std::pair<const ControlFont*, QColor> fonts[] = {{&button.FontOver(), c.textOver},
                                                               {&button.FontDown(), c.textDown},
                                                               {&button.FontFocus(), c.textFocus}};
        for (const auto& [font, color] : fonts) {
            EXPECT_EQ(font->font.family(), c.family) << c.name;
            EXPECT_EQ(font->font.pixelSize(), 11) << c.name;
            EXPECT_FALSE(font->font.bold()) << c.name;
            EXPECT_EQ(font->color, color) << c.name;
        }
    }
    // The normal font follows the preset's family too. Encode's normal text colour matches its
    // focus font, but Reencode's normal colour (0, 0, 255) differs from its focus font, so the
    // preset sets the normal text colour separately.
    TButtonEx encode;
    ButtonStyles::apply(encode, ButtonStyles::Encode);
    EXPECT_EQ(encode.font().family(), "Verdana");
    EXPECT_EQ(encode.look({}).text.color, QColor(202, 0, 0));
    TButtonEx reencode;
    ButtonStyles::apply(reencode, ButtonStyles::Reencode);
    EXPECT_EQ(reencode.look({}).text.color, QColor(0, 0, 255));
}

// Only lower bounds are checked, so sizeHint() may add margins. The width must fit the widest of
// the four fonts' renderings of the text, plus spacing and the 16-pixel glyph. The glyph image is
// never filled because only its size matters.
TEST(TButtonEx, AsksForRoomForGlyphAndTextInItsWidestFont) {
    TButtonEx button("Encode / Decode");
    ButtonStyles::apply(button, ButtonStyles::Encode);
    QImage glyph(16, 16, QImage::Format_RGB32);
    button.setGlyph(glyph);
    // The flags match how button text is measured, with the mnemonic marker handled and no
    // wrapping.
    const int flags = Qt::TextShowMnemonic | Qt::TextSingleLine;
    int widest = 0;
    for (const QFont& font :
         {button.font(), button.FontOver().font, button.FontDown().font, button.FontFocus().font})
        widest = std::max(widest, QFontMetrics(font).size(flags, button.text()).width());
    EXPECT_GE(button.sizeHint().width(), widest + button.Spacing() + 16);
    // Stacked layouts add the glyph height to a single text line instead of adding widths.
    button.setLayout(TButtonEx::blGlyphTop);
    EXPECT_GE(button.sizeHint().height(),
              QFontMetrics(button.font()).height() + button.Spacing() + 16);
}
