#pragma once

#include "util/product_info.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class TLinkLabel;
class QPushButton;
class UrlOpener;

// The "About" page: name, version and release, the home pages, and the libraries used,
// each with its link. Links open through the URL opener. The versions of the encoder and
// of the tagging library are those in use, read when the page is first shown.
class AboutPage : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* MakerHomePage = "https://github.com/brevlin";
    static constexpr const char* ProgramHomePage = ProductInfo::HomePage;
    static constexpr const char* Id3libHomePage = "https://id3lib.sourceforge.net";

    explicit AboutPage(QWidget* parent = nullptr);

    void setUrlOpener(UrlOpener* opener) { m_opener = opener; }
    // The encoder whose version the page shows.
    void setLamePathSource(std::function<std::string()> source) { m_lamePath = std::move(source); }
    // Asks the encoder and the tagging library for their versions and shows them.
    void showVersions();
    void InitAboutTab();
    void CenterPnAbout();
    // The shared click handler of the links and the two logos.
    void ShellRun(const std::string& address);

    QWidget* pnAboutBg;
    QWidget* pnAbout;
    QWidget* pnAboutU;
    QLabel* lblName;
    QLabel* lblVersion;
    QLabel* lblFreeware;
    QLabel* lblReleaseDate;
    TLinkLabel* lnkMaker;
    TLinkLabel* lnkProgram;
    QLabel* lblUses;
    QLabel* lblLame;
    TLinkLabel* lnkLame;
    QLabel* lblId3lib;
    TLinkLabel* lnkId3lib;
    QPushButton* imgLame;
    QPushButton* imgId3lib;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    TLinkLabel* link(const char* name, const char* address);

    UrlOpener* m_opener = nullptr;
    std::function<std::string()> m_lamePath;
    bool m_versionsShown = false;
};
