#pragma once

#include <QObject>
#include <functional>
#include <string>

class FileList;
class InOutPage;

// Keeps the "File names from tags" preview of the Input / Output page current: the output
// the first selected file would get, refreshed as the pattern or the output choice is
// edited and as the list or its selection changes.
class OutputNamePreview : public QObject {
    Q_OBJECT
public:
    // firstOutput: the output the run would give the first selected row ("" for none).
    OutputNamePreview(InOutPage& page, FileList& list, std::function<std::string()> firstOutput,
                      QObject* parent = nullptr);

public slots:
    void refresh();

private:
    InOutPage& m_page;
    std::function<std::string()> m_firstOutput;
};
