/*
 * Draws a flat push button entirely by hand. currentState gathers the hover, pressed, focus,
 * enabled and default flags; look turns them into border, fill and focus-frame colours and a font;
 * place finds the top-left corners of text and glyph; paint draws the body, frames, text and glyph
 * in that order. Every setter stores its value and calls update, so the change shows at the next
 * paintEvent. m_hovered is kept only by enterEvent and leaveEvent, while paint takes any State, so
 * callers can draw a state the button is not in.
 */
#include "controls/button_ex.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Serves as the default focus-frame colour and as the text colour of every disabled state.
const QColor Grey(128, 128, 128);

// Reads the application palette, not the widget's own, so colours taken from it are fixed at the
// moment of the call.
QColor systemColor(QPalette::ColorGroup group, QPalette::ColorRole role) {
    return QApplication::palette().color(group, role);
}

// A rounded rectangle as the classic drawing calls take it: the corner ellipse is
// rx x ry, so the radii are half of that.
QPainterPath roundedRect(const QRectF& rect, int rx, int ry) {
    QPainterPath path;
    // Example: rx 8 and ry 6 give corner radii of 4 and 3.
    path.addRoundedRect(rect, rx / 2.0, ry / 2.0);
    return path;
}

// A frame of the given width along the inside of the rectangle; width 0 is one pixel.
void drawFrame(QPainter& painter, const QRect& rect, int width, const QColor& color, int rx,
               int ry) {
    // Width 0 or less is drawn as 1, so a frame never vanishes.
    const int w = std::max(width, 1);
    QPainterPath ring = roundedRect(rect, rx, ry);
    // The inner path keeps the same rx and ry as the outer one, so the ring's inner corners have
    // the same radii as its outer corners.
    ring.addPath(roundedRect(QRectF(rect).adjusted(w, w, -w, -w), rx, ry));
    // With odd-even fill only the area between the two paths is painted. Example: a 100x30 rect at
    // (0,0) with width 2 leaves the hole 2..98 by 2..28, so the ring is 2 pixels wide.
    ring.setFillRule(Qt::OddEvenFill);
    painter.fillPath(ring, color);
}

} // namespace

TButtonEx::TButtonEx(QWidget* parent) : TButtonEx(QString(), parent) {}

// The palette-based defaults are read once here, so a later change of the application palette does
// not reach them.
TButtonEx::TButtonEx(const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_ColorBorder(Qt::black), m_ColorBorderOver(80, 80, 80),
      m_ColorBorderDown(120, 120, 120),
      m_ColorBorderInactive(systemColor(QPalette::Disabled, QPalette::WindowText)),
      m_ColorFocusRect(Grey), m_ColorFocusRectOver(80, 80, 80), m_ColorFocusRectDown(120, 120, 120),
      m_ColorBg(systemColor(QPalette::Active, QPalette::Button)), m_ColorOver(247, 239, 223),
      m_ColorDown(242, 235, 183), m_ColorInactive(systemColor(QPalette::Active, QPalette::Button)),
      m_GlyphTransparentColor(255, 0, 255) {
    // The hover, pressed and focus fonts all start as the widget's font in bold, in window-text
    // colour. The normal state has no stored font because ownFont reads it at each paint.
    QFont bold = font();
    bold.setBold(true);
    const ControlFont fontDefault{bold, systemColor(QPalette::Active, QPalette::WindowText)};
    m_FontOver = m_FontDown = m_FontFocus = fontDefault;
}

// Shared by all the colour setters.
void TButtonEx::setAndRepaint(QColor& member, const QColor& value) {
    member = value;
    update();
}

void TButtonEx::setShowFocusRect(bool value) {
    m_ShowFocusRect = value;
    update();
}
void TButtonEx::setPenWidth(int value) {
    m_PenWidth = value;
    update();
}
void TButtonEx::setPenWidthDefault(int value) {
    m_PenWidthDefault = value;
    update();
}
void TButtonEx::setFontOver(const ControlFont& value) {
    m_FontOver = value;
    update();
}
void TButtonEx::setFontDown(const ControlFont& value) {
    m_FontDown = value;
    update();
}
void TButtonEx::setFontFocus(const ControlFont& value) {
    m_FontFocus = value;
    update();
}
void TButtonEx::setColorBorder(const QColor& value) {
    setAndRepaint(m_ColorBorder, value);
}
void TButtonEx::setColorBorderOver(const QColor& value) {
    setAndRepaint(m_ColorBorderOver, value);
}
void TButtonEx::setColorBorderDown(const QColor& value) {
    setAndRepaint(m_ColorBorderDown, value);
}
void TButtonEx::setColorBorderInactive(const QColor& value) {
    setAndRepaint(m_ColorBorderInactive, value);
}
void TButtonEx::setColorFocusRect(const QColor& value) {
    setAndRepaint(m_ColorFocusRect, value);
}
void TButtonEx::setColorFocusRectOver(const QColor& value) {
    setAndRepaint(m_ColorFocusRectOver, value);
}
void TButtonEx::setColorFocusRectDown(const QColor& value) {
    setAndRepaint(m_ColorFocusRectDown, value);
}
void TButtonEx::setColorBg(const QColor& value) {
    setAndRepaint(m_ColorBg, value);
}
void TButtonEx::setColorOver(const QColor& value) {
    setAndRepaint(m_ColorOver, value);
}
void TButtonEx::setColorDown(const QColor& value) {
    setAndRepaint(m_ColorDown, value);
}
void TButtonEx::setColorInactive(const QColor& value) {
    setAndRepaint(m_ColorInactive, value);
}
void TButtonEx::setRoundingX(int value) {
    m_RoundingX = value;
    update();
}
void TButtonEx::setRoundingY(int value) {
    m_RoundingY = value;
    update();
}
void TButtonEx::setGlyph(const QImage& value) {
    m_Glyph = value;
    update();
}
void TButtonEx::setLayout(GlyphLayout value) {
    m_Layout = value;
    update();
}
void TButtonEx::setSpacing(int value) {
    m_Spacing = value;
    update();
}

TButtonEx::State TButtonEx::currentState() const {
    // The values are listed in State's declaration order: hovered, pressed, focused, enabled,
    // isDefault.
    return {m_hovered, isDown(), hasFocus(), isEnabled(), isDefault()};
}

ControlFont TButtonEx::ownFont() const {
    // Read fresh on each call, so setFont and a ButtonText palette change alter the normal state's
    // text.
    return {font(), palette().color(QPalette::Active, QPalette::ButtonText)};
}

TButtonEx::Look TButtonEx::look(const State& state) const {
    Look result;
    // Pressed wins over hovered, and hovered wins over normal.
    result.pen = state.pressed   ? m_ColorBorderDown
                 : state.hovered ? m_ColorBorderOver
                                 : m_ColorBorder;
    result.fill = state.pressed ? m_ColorDown : state.hovered ? m_ColorOver : m_ColorBg;
    // Disabled overrides the pen and fill, but not the focus-frame colour or the text font.
    if (!state.enabled) {
        result.pen = m_ColorBorderInactive;
        result.fill = m_ColorInactive;
    }
    result.focusRect = state.pressed   ? m_ColorFocusRectDown
                       : state.hovered ? m_ColorFocusRectOver
                                       : m_ColorFocusRect;
    // The focus font is used only when the button is neither pressed nor hovered. Example: a
    // focused, hovered button draws its text in m_FontOver.
    result.text = state.focused && !state.pressed && !state.hovered ? m_FontFocus
                  : state.pressed                                   ? m_FontDown
                  : state.hovered                                   ? m_FontOver
                                                                    : ownFont();
    // Disabled text keeps the font of its state and only changes colour.
    if (!state.enabled)
        result.text.color = Grey;
    return result;
}

TButtonEx::Placement TButtonEx::place(const QRect& client, QSize text, QSize glyph, int spacing,
                                      GlyphLayout layout, bool hasGlyph) {
    // Integer divisions truncate, so each term is divided on its own as written.
    const int L = client.left(), T = client.top(), W = client.width(), H = client.height();
    const int tw = text.width(), th = text.height(), gw = glyph.width(), gh = glyph.height();
    const int S = spacing;
    // Halves are taken term by term. Example: W 101 and tw 41 give 50 - 20 = 30.
    const int centredX = W / 2 + L - tw / 2;
    const int centredY = H / 2 + T - th / 2;
    if (!hasGlyph)
        return {{centredX, centredY}, {}};
    switch (layout) {
    case blGlyphLeft: {
        // Glyph, spacing and text together form one block centred in the client area. Example: W
        // 100, tw 40, gw 16, S 4 give x = 40, with the glyph at 40 - 4 - 16 = 20, so the block
        // spans 20..80.
        const int x = (gw + W + S - tw) / 2 + L;
        return {{x, centredY}, {x - S - gw, H / 2 - gh / 2}};
    }
    case blGlyphRight: {
        // Same example: x = 50 - 60 / 2 = 20, with the glyph at 20 + 40 + 4 = 64.
        const int x = W / 2 + L - (gw + S + tw) / 2;
        return {{x, centredY}, {x + tw + S, H / 2 - gh / 2}};
    }
    case blGlyphTop: {
        // Example: H 60, th 14, gh 16, S 4 give y = 8 + 30 + 2 - 7 = 33, with the glyph at 33 - 4
        // - 16 = 13. The block spans 13..47 around the centre at 30.
        const int y = gh / 2 + H / 2 + T + S / 2 - th / 2;
        return {{centredX, y}, {W / 2 + L - gw / 2, y - S - gh}};
    }
    case blGlyphBottom: {
        // Same numbers: y = 30 - 8 - 2 - 7 = 13, with the glyph at 13 + 14 + 4 = 31.
        const int y = H / 2 + T - gh / 2 - S / 2 - th / 2;
        return {{centredX, y}, {W / 2 + L - gw / 2, y + th + S}};
    }
    }
    // Reached only by a layout value outside the enum, which puts both corners at (0,0).
    return {};
}

QImage TButtonEx::washedOut(const QImage& glyph, const QColor& transparent) {
    // The conversion drops alpha. Matching looks at the low 24 bits only, so the key's alpha never
    // matters.
    QImage copy = glyph.convertToFormat(QImage::Format_RGB888);
    const QRgb key = transparent.rgb() & 0xffffff;
    const auto wash = [](int channel) {
        // Example: channel 200 gives lround(60) + 102 = 162, 0 gives 102, and 255 gives
        // lround(76.5) = 77, plus 102, which is 179. Washed channels therefore lie in 102..179.
        const int scaled = std::min(255, static_cast<int>(std::lround(channel * 0.3)));
        return std::min(255, scaled + 102);
    };
    for (int y = 0; y < copy.height(); ++y)
        for (int x = 0; x < copy.width(); ++x) {
            const QRgb pixel = copy.pixel(x, y);
            // Key pixels keep their colour so that transparent can still find them. No washed
            // pixel can match a key that has any channel outside 102..179.
            if ((pixel & 0xffffff) != key)
                copy.setPixel(x, y,
                              qRgb(wash(qRed(pixel)), wash(qGreen(pixel)), wash(qBlue(pixel))));
        }
    return copy;
}

QImage TButtonEx::transparent(const QImage& glyph, const QColor& transparent) {
    // Matching pixels become fully transparent black. All other pixels keep their own alpha.
    QImage copy = glyph.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent.rgb() & 0xffffff;
    for (int y = 0; y < copy.height(); ++y)
        for (int x = 0; x < copy.width(); ++x)
            if ((copy.pixel(x, y) & 0xffffff) == key)
                copy.setPixel(x, y, qRgba(0, 0, 0, 0));
    return copy;
}

QColor TButtonEx::glyphTransparentColor() const {
    // Automatic transparency takes the colour of the glyph's bottom-left pixel.
    if (m_GlyphTransparentMode == tmAuto && !m_Glyph.isNull())
        return QColor(m_Glyph.pixel(0, m_Glyph.height() - 1));
    return m_GlyphTransparentColor;
}

void TButtonEx::paint(QPainter& painter, const State& state) const {
    const Look current = look(state);
    const QRect client = rect();
    // Antialiasing is on only when both radii are positive, so square buttons keep pixel-sharp
    // edges.
    painter.setRenderHint(QPainter::Antialiasing, m_RoundingX > 0 && m_RoundingY > 0);

    // The fill is inset by the frame width, at least 1, matching the width drawFrame uses, so the
    // border is painted over the background and not blended into it.
    const int pen = std::max(m_PenWidth, 1);
    painter.fillPath(
        roundedRect(QRectF(client).adjusted(pen, pen, -pen, -pen), m_RoundingX, m_RoundingY),
        current.fill);
    drawFrame(painter, client, m_PenWidth, current.pen, m_RoundingX, m_RoundingY);
    // The focus frame is 1 pixel wide, FocusRectInset pixels inside the edge.
    if (state.focused && m_ShowFocusRect)
        drawFrame(painter,
                  client.adjusted(FocusRectInset, FocusRectInset, -FocusRectInset, -FocusRectInset),
                  0, current.focusRect, m_RoundingX, m_RoundingY);
    // The default frame starts at the outer edge in the border's colour, so it only widens the
    // border. With the defaults 2 and 3 it ends up 3 pixels wide.
    if (state.isDefault)
        drawFrame(painter, client, m_PenWidthDefault, current.pen, m_RoundingX, m_RoundingY);

    painter.setFont(current.text.font);
    const QFontMetrics metrics(current.text.font);
    const int flags = Qt::TextShowMnemonic | Qt::TextSingleLine;
    // Measured with the same flags used for drawing, so the rectangle fits the text and place
    // alone decides where it goes.
    const QSize textSize = metrics.size(flags, text());
    const bool hasGlyph = !m_Glyph.isNull();
    const Placement at = place(client, textSize, m_Glyph.size(), m_Spacing, m_Layout, hasGlyph);
    painter.setPen(current.text.color);
    painter.drawText(QRect(at.text, textSize), flags | Qt::AlignLeft | Qt::AlignTop, text());
    if (hasGlyph) {
        const QColor key = glyphTransparentColor();
        // A disabled glyph is washed before the key is made see-through. This works because
        // washedOut leaves key pixels unchanged.
        const QImage glyph = state.enabled ? m_Glyph : washedOut(m_Glyph, key);
        painter.drawImage(at.glyph, transparent(glyph, key));
    }
}

QSize TButtonEx::sizeHint() const {
    const int flags = Qt::TextShowMnemonic | Qt::TextSingleLine;
    QSize textSize;
    // The widest of the widget's font and the three state fonts is taken, so the hint covers the
    // text whichever font a state switches to.
    for (const QFont& each : {font(), m_FontOver.font, m_FontDown.font, m_FontFocus.font})
        textSize = textSize.expandedTo(QFontMetrics(each).size(flags, text()));
    const QSize glyph = m_Glyph.size();
    const bool beside = m_Layout == blGlyphLeft || m_Layout == blGlyphRight;
    // The spacing counts only when there is both a glyph and text.
    const int gap = m_Glyph.isNull() || text().isEmpty() ? 0 : m_Spacing;
    const QSize content = m_Glyph.isNull() ? textSize
                          : beside         ? QSize(textSize.width() + gap + glyph.width(),
                                                   std::max(textSize.height(), glyph.height()))
                                           : QSize(std::max(textSize.width(), glyph.width()),
                                                   textSize.height() + gap + glyph.height());
    // Example: pen widths 2 and 3 give a margin of 2 * (3 + 5) = 16.
    const int margin = 2 * (std::max(m_PenWidth, m_PenWidthDefault) + FocusRectInset);
    // Example: text 40x14 with a 16x16 glyph on the left and spacing 4 gives content 60x16, so the
    // hint is 76x32. Its width is at least 2 * margin, and its height is raised to QPushButton's
    // own hint height if that is larger.
    return QSize(std::max(content.width() + margin, 2 * margin), content.height() + margin)
        .expandedTo(QSize(0, QPushButton::sizeHint().height()));
}

void TButtonEx::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, currentState());
}

void TButtonEx::enterEvent(QEnterEvent* event) {
    QPushButton::enterEvent(event);
    // The flag is set before the signal is emitted, so OnMouseEnter handlers already see hovered()
    // return true.
    m_hovered = true;
    emit OnMouseEnter();
    update();
}

void TButtonEx::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    // The flag is cleared before OnMouseLeave is emitted, then the button is repainted in its
    // normal look.
    m_hovered = false;
    emit OnMouseLeave();
    update();
}
