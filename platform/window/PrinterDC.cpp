#include "platform/window/PrinterDC.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The resolution documents are drawn at, in dots an inch.
constexpr int kResolution = 1200;

// A file name for the document in the folder: the document's name without path characters, made
// unique with " (2)", " (3)" ... when taken.
std::string PdfPathFor(const std::string& folder, const std::string& docName) {
    QString name = QString::fromUtf8(docName.empty() ? "Document" : docName.c_str());
    for (QChar& c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QChar(0)) {
            c = QLatin1Char('_');
        }
    }
    const QDir dir(QString::fromUtf8(folder.c_str()));
    QString path = dir.filePath(name + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path) && n < 10000; ++n) {
        path = dir.filePath(name + QStringLiteral(" (%1).pdf").arg(n));
    }
    return path.toStdString();
}

} // namespace

CPrinterDC::CPrinterDC(std::string folder) : m_folder(std::move(folder)) {
    m_bPrinting = TRUE;
    // A context the program can use before StartDoc (for measuring) needs a target of its own.
    CreateCompatibleDC(nullptr);
}

CPrinterDC::~CPrinterDC() {
    if (m_inDoc) {
        AbortDoc();
    }
}

int CPrinterDC::StartDoc(const DOCINFO* docInfo) {
    if (m_inDoc || docInfo == nullptr) {
        return -1;
    }
    const std::string docName = docInfo->lpszDocName != nullptr ? docInfo->lpszDocName : "";
    m_outputPath = PdfPathFor(m_folder, docName);
    m_writer = std::make_unique<QPdfWriter>(QString::fromStdString(m_outputPath));
    m_writer->setResolution(kResolution);
    m_writer->setTitle(QString::fromUtf8(docName.c_str()));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get())) {
        m_painter.reset();
        m_writer.reset();
        QFile::remove(QString::fromStdString(m_outputPath));
        m_outputPath.clear();
        return -1;
    }
    const QRect page(QPoint(0, 0), m_writer->pageLayout().paintRectPixels(m_writer->resolution()).size());
    AttachPainter(m_painter.get(), page, nullptr);
    m_bPrinting = TRUE;
    m_pages = 0;
    m_inDoc = true;
    return 1;
}

int CPrinterDC::StartPage() {
    if (!m_inDoc) {
        return -1;
    }
    if (m_pages > 0 && !m_writer->newPage()) {
        return -1;
    }
    ++m_pages;
    return 1;
}

int CPrinterDC::EndPage() {
    return m_inDoc ? 1 : -1;
}

int CPrinterDC::EndDoc() {
    if (!m_inDoc) {
        return -1;
    }
    ReleaseTarget();
    const bool ended = m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_inDoc = false;
    // A file cut short (a full disk) is no document.
    const bool whole = ended && QFileInfo(QString::fromStdString(m_outputPath)).size() > 0;
    return whole ? 1 : -1;
}

int CPrinterDC::AbortDoc() {
    if (!m_inDoc) {
        return -1;
    }
    ReleaseTarget();
    m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_inDoc = false;
    QFile::remove(QString::fromStdString(m_outputPath));
    m_outputPath.clear();
    return 1;
}
