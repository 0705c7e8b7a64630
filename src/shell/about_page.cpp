/*
 * Builds the About page as three nested rounded panels: a background filling the page, a
 * fixed-size panel centred in it, and an upper panel holding the heading labels. Links and logo
 * buttons all open their address through ShellRun, which does nothing until a URL opener is set.
 * InitAboutTab fills the fixed texts and placeholder library lines. The first showEvent calls
 * showVersions once to replace those lines with the versions in use. resizeEvent keeps the fixed
 * panel centred.
 */
#include "shell/about_page.h"

#include "shell/named.h"

#include "controls/link_label.h"
#include "controls/rounded_panel.h"
#include "engine/lame_version.h"
#include "i18n/caption_applier.h"
#include "settings/panel_placement.h"
#include "shell/main_actions.h"
#include "shell/url_opener.h"
#include "tagging/id3lib_version.h"
#include "util/product_info.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

AboutPage::AboutPage(QWidget* parent) : QWidget(parent) {
    setObjectName("tsAbout");
    // pnAboutBg takes the page's whole rectangle in CenterPnAbout. pnAbout is fixed at 380 by 340
    // inside it, and pnAboutU uses the alternate base colour to set the heading apart.
    pnAboutBg = named(new RoundedPanel(5, this), "pnAboutBg");
    pnAboutBg->setAutoFillBackground(true);
    pnAboutBg->setBackgroundRole(QPalette::Base);
    pnAbout = named(new RoundedPanel(2, pnAboutBg), "pnAbout");
    pnAbout->setAutoFillBackground(true);
    pnAbout->setBackgroundRole(QPalette::Base);
    pnAbout->setFixedSize(380, 340);
    pnAboutU = named(new RoundedPanel(8, pnAbout), "pnAboutU");
    pnAboutU->setAutoFillBackground(true);
    pnAboutU->setBackgroundRole(QPalette::AlternateBase);

    lblName = named(new QLabel(pnAboutU), "lblName");
    QFont big = lblName->font();
    // Doubles the label's point size and adds 4, so 9 pt becomes 22 pt.
    big.setPointSize(big.pointSize() * 2 + 4);
    big.setBold(true);
    lblName->setFont(big);
    lblVersion = named(new QLabel(pnAboutU), "lblVersion");
    lblFreeware = named(new QLabel(pnAboutU), "lblFreeware");
    lblReleaseDate = named(new QLabel(pnAboutU), "lblReleaseDate");
    auto* upper = new QVBoxLayout(pnAboutU);
    for (QLabel* label : {lblName, lblVersion, lblFreeware, lblReleaseDate}) {
        label->setAlignment(Qt::AlignHCenter);
        upper->addWidget(label);
    }

    // link() parents each label to pnAbout, so these calls must come after pnAbout is created.
    lnkMaker = link("lnkMaker", MakerHomePage);
    lnkProgram = link("lnkProgram", ProgramHomePage);
    lblUses = named(new QLabel(pnAbout), "lblUses");
    lblLame = named(new QLabel(pnAbout), "lblLame");
    lnkLame = link("lnkLame", MainActions::LameHomePage);
    lblId3lib = named(new QLabel(pnAbout), "lblId3lib");
    for (QLabel* label : {lblLame, lblId3lib}) {
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter);
    }
    lnkId3lib = link("lnkId3lib", Id3libHomePage);
    imgLame = named(new QPushButton("LAME", pnAbout), "imgLame");
    imgId3lib = named(new QPushButton("id3lib", pnAbout), "imgId3lib");
    imgLame->setToolTip(QString("LAME- ") + MainActions::LameHomePage);
    imgId3lib->setToolTip(QString("id3lib - ") + Id3libHomePage);
    for (QPushButton* image : {imgLame, imgId3lib})
        image->setFlat(true);
    connect(imgLame, &QPushButton::clicked, this, [this] { ShellRun(MainActions::LameHomePage); });
    connect(imgId3lib, &QPushButton::clicked, this, [this] { ShellRun(Id3libHomePage); });

    auto* layout = new QVBoxLayout(pnAbout);
    layout->addWidget(pnAboutU);
    // After this loop the layout holds pnAboutU at 0, then lnkMaker, lnkProgram, lblUses, lnkLame
    // and lnkId3lib at 1 to 5.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{lnkMaker, lnkProgram, lblUses, lnkLame, lnkId3lib})
        layout->addWidget(widget, 0, Qt::AlignHCenter);
    // The version lines take the panel's width and wrap when they need to.
    layout->insertWidget(4, lblLame);
    // Inserting lblLame at 4 moves lnkLame to 5 and lnkId3lib to 6, so lblId3lib at 6 lands
    // between lnkLame and lnkId3lib. Each version line thus sits above its own link.
    layout->insertWidget(6, lblId3lib);
    auto* logos = new QHBoxLayout;
    logos->addWidget(imgLame);
    logos->addWidget(imgId3lib);
    layout->addLayout(logos);
}

TLinkLabel* AboutPage::link(const char* name, const char* address) {
    auto* label = named(new TLinkLabel(pnAbout), name);
    label->setText(address);
    label->setURL(address);
    label->setToolTip(address);
    // The URL is read at click time, so a later setURL changes where the link goes.
    label->setOnClick([this, label] { ShellRun(label->URL().toStdString()); });
    return label;
}

void AboutPage::InitAboutTab() {
    lblName->setText(ProductInfo::Name);
    lblVersion->setText(QString("Version ") + ProductInfo::Version);
    lblFreeware->setText("Freeware");
    lblReleaseDate->setText(CaptionApplier::builtInText("lblReleaseDate"));
    lblUses->setText(CaptionApplier::builtInText("lblUses"));
    // The versions in use are read when the page is first shown.
    lblLame->setText("LAME - MPEG layer III encoder");
    lblId3lib->setText("id3lib - ID3v1/ID3v2 tagging library");
}

void AboutPage::showVersions() {
    // The flag is set first, so only the first showEvent ever calls this; the public call still
    // refreshes the lines on demand.
    m_versionsShown = true;
    // With no path source set, the plain name "lame" is asked for its version.
    const std::string lamePath = m_lamePath ? m_lamePath() : std::string("lame");
    const std::string lame = LameVersion::firstLine(lamePath);
    // An empty first line is shown as the encoder not running, naming the path that was tried.
    lblLame->setText(QString::fromStdString(lame.empty() ? "LAME - MPEG layer III encoder (\"" +
                                                               lamePath + "\" does not run)"
                                                         : lame + " - MPEG layer III encoder"));
    lblId3lib->setText(
        QString::fromStdString(Id3libVersion::text() + " - ID3v1/ID3v2 tagging library"));
}

void AboutPage::ShellRun(const std::string& address) {
    // Without an opener, clicks on the links and logos do nothing.
    if (m_opener)
        m_opener->openTrimmed(address);
}

void AboutPage::CenterPnAbout() {
    pnAboutBg->setGeometry(rect());
    // pnAbout keeps its fixed size, so each resize only moves it to the centre of the refilled
    // background.
    pnAbout->move(centeredOrigin(pnAboutBg->width(), pnAbout->width()),
                  centeredOrigin(pnAboutBg->height(), pnAbout->height()));
}

void AboutPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Later shows keep the text from the first query; only an explicit showVersions call refreshes
    // it.
    if (!m_versionsShown)
        showVersions();
}

void AboutPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    CenterPnAbout();
}
