/*
 * Builds the read-only command-line panel: a heading row with a label and two radio buttons above
 * a text box held at four lines high. Its widgets are public fields, so other code fills the text
 * and reads the buttons.
 */
#include "settings/command_line_view.h"

#include "settings/page_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace PageParts;

namespace {
// The text box height, counted in lines of its font.
constexpr int VisibleLines = 4;
}

CommandLineView::CommandLineView(QWidget* parent) : QWidget(parent) {
    setObjectName("pnCL");
    // The view keeps its own height; the settings pages above it take the rest.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    lblCommandLine = label(this, "lblCommandLine");
    rbCLEncoding = radio(this, "rbCLEncoding");
    rbCLDecoding = radio(this, "rbCLDecoding");
    meCommandLine = new QPlainTextEdit(this);
    meCommandLine->setObjectName("meCommandLine");
    meCommandLine->setReadOnly(true);
    meCommandLine->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    meCommandLine->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("Verdana");
    font.setPointSize(8);
    meCommandLine->setFont(font);
    // Set in all three colour groups, so the box stays light grey on black when the window is
    // inactive or the box is disabled.
    QPalette colours = meCommandLine->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colours.setColor(group, QPalette::Base, Qt::black);
        colours.setColor(group, QPalette::Text, QColor(192, 192, 192));
    }
    meCommandLine->setPalette(colours);
    // Four line spacings plus both frames plus 8: with a 13-pixel spacing and a 1-pixel frame that
    // gives 52 + 2 + 8 = 62 pixels.
    meCommandLine->setFixedHeight(meCommandLine->fontMetrics().lineSpacing() * VisibleLines +
                                  2 * meCommandLine->frameWidth() + 8);

    auto* heading = new QHBoxLayout;
    heading->addWidget(lblCommandLine);
    // The stretch pushes the radio buttons to the right edge; as children of this widget they are
    // mutually exclusive by Qt's default.
    heading->addStretch(1);
    heading->addWidget(rbCLEncoding);
    heading->addWidget(rbCLDecoding);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addLayout(heading);
    layout->addWidget(meCommandLine);
}
