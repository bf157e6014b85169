#pragma once
// A printer context: documents are drawn with the drawing layer into PDF files, one a document,
// named after the document in the folder given (made unique when the name is taken). A printer
// takes such a file through CPrintServer; where none takes it, the file is what the operator keeps.
// Mapping modes such as MM_TWIPS use the file's resolution. Nothing here asks the print server.

#include "platform/base/String.h"
#include "platform/gdi/DC.h"
#include "platform/window/WinUser.h"

#include <memory>
#include <string>

class QPainter;
class QPdfWriter;

class CPrinterDC : public CDC {
public:
    explicit CPrinterDC(std::string folder);
    ~CPrinterDC() override;
    CPrinterDC(const CPrinterDC&) = delete;
    CPrinterDC& operator=(const CPrinterDC&) = delete;

    // The number of the job (> 0), or <= 0 when it could not start (the file cannot be made).
    int StartDoc(const DOCINFO* docInfo);
    // > 0 on success.
    int StartPage();
    int EndPage();
    // > 0 when the whole file was written.
    int EndDoc();
    // Stops the job: no file is left.
    int AbortDoc();
    // The PDF file of the job (empty before StartDoc and after AbortDoc).
    const std::string& OutputPath() const { return m_outputPath; }

private:
    std::string m_folder;
    std::string m_outputPath;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_pages = 0;
    bool m_inDoc = false;
};
