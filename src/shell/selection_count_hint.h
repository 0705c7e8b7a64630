#pragma once

#include <QObject>

class FileList;
class LangIni;
class QAction;
class QLabel;

// "Encode / Decode" converts the selected rows only. Before a run, its hint and the status
// line say how many of the list's rows that is ("Encode / Decode: 1 of 35 files
// selected"), as the list and its selection change; an empty list says nothing.
class SelectionCountHint : public QObject {
    Q_OBJECT
public:
    SelectionCountHint(FileList& list, QAction& encode, QLabel& statusLabel, const LangIni& lang,
                       QObject* parent = nullptr);

    // The caption with the counts put in, from the current language.
    static QString text(const LangIni& lang, int selected, int rows);

public slots:
    // Also after the captions were reloaded, which give the action its plain hint back.
    void refresh();

private:
    FileList& m_list;
    QAction& m_encode;
    QLabel& m_statusLabel;
    const LangIni& m_lang;
};
