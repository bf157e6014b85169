/*
 * Finds and reads the index files of downloaded backup sets. ParseIndexFile checks the header tag,
 * then copies the summary and a bounded number of records into segments. ReadIndexFile reads at
 * most the fixed part of a file and parses it. When the backup set opens and its segment list has
 * the same length, it then replaces each segment's end with the set's. ListIndexFiles and
 * DownloadFolder locate the files to read.
 */
#include "archive/LocalIndexFile.h"

#include "archive/BackupSet.h"
#include "protocol/BackupFileSet.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {

constexpr const char kBackupTag[] = "kelo1040";
constexpr std::size_t kTagCompared = 5;

} // namespace

// A null tag never matches. Bytes past size count as NUL, so a tag shorter than five bytes fails
// against the five letters of kBackupTag. Only the first kTagCompared characters are compared,
// case-insensitively, so what follows them may differ.
bool IsBackupFileTag(const char* tag, std::size_t size) {
    if (tag == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < kTagCompared; ++i) {
        const char c = i < size ? tag[i] : '\0';
        if (std::tolower(static_cast<unsigned char>(c)) != std::tolower(static_cast<unsigned char>(kBackupTag[i]))) {
            return false;
        }
        if (c == '\0') {
            return true; // both ended together
        }
    }
    return true;
}

bool ParseIndexFile(std::span<const BYTE> bytes, IndexFileContents& out) {
    // The contents are reset first, so a false return or a summary-less file leaves no segments
    // and an earliestStart of zero.
    out = IndexFileContents{};
    if (bytes.size() < sizeof(DownloadFileHeader)) {
        return false;
    }
    DownloadFileHeader header;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (!IsBackupFileTag(header.tag, sizeof header.tag)) {
        return false;
    }
    if (bytes.size() < kIdxSummaryOffset + sizeof(IndexSummary)) {
        return true; // a tagged file without a summary holds no segments
    }
    IndexSummary summary;
    std::memcpy(&summary, bytes.data() + kIdxSummaryOffset, sizeof summary);
    out.earliestStart = summary.earliest_start;
    // Only whole records are counted, so a partial trailing record is ignored. For example, a
    // summary count of 10 with 3 records present reads 3.
    const std::size_t present = (bytes.size() - kIdxRecordsOffset) / sizeof(IndexRecord);
    // The count is the smallest of the summary's count, the records present and kMaxIndexRecords.
    const std::size_t count = std::min<std::size_t>({summary.record_count, present, kMaxIndexRecords});
    out.segments.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        IndexRecord record;
        std::memcpy(&record, bytes.data() + kIdxRecordsOffset + i * sizeof(IndexRecord), sizeof record);
        IndexSegment segment;
        segment.start = record.start;
        segment.end = record.end;
        segment.channelMask = record.channel_mask;
        // The event type is taken from the record's third attribute byte.
        segment.eventType = record.attributes[2];
        out.segments.push_back(segment);
    }
    return true;
}

bool ReadIndexFile(const std::filesystem::path& path, IndexFileContents& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    // Only the fixed part is read: header, summary and the record slots.
    constexpr std::size_t kFixedPart = kIdxRecordsOffset + kMaxIndexRecords * sizeof(IndexRecord);
    // The buffer is sized to the fixed part and then shrunk to the bytes actually read, so a short
    // file parses only what it holds.
    std::vector<BYTE> bytes(kFixedPart);
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    if (!ParseIndexFile(bytes, out)) {
        return false;
    }
    // The segments end where their frames end, as the local player reads them (a set written by an
    // earlier version ends each one at the next one's start).
    CBackupSet set;
    std::vector<BackupSegment> segments;
    // The ends are replaced only when the set opens, its segments load and the counts agree.
    // Otherwise the index's own ends are kept and the call still succeeds.
    if (set.Open(path.string()) && set.LoadSegments(segments) && segments.size() == out.segments.size()) {
        for (std::size_t i = 0; i < segments.size(); ++i) {
            out.segments[i].end = segments[i].end;
        }
    }
    return true;
}

std::vector<std::filesystem::path> ListIndexFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // An error opening or advancing the folder ends the walk quietly and returns what was
    // collected so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::path& p = it->path();
        std::error_code typeError;
        // The extension comparison is case-sensitive. An entry whose type check fails is treated
        // as not a directory and is kept.
        if (p.extension() == ".idx" && !it->is_directory(typeError)) {
            files.push_back(p);
        }
    }
    // The paths are sorted, which puts files of one folder in name order.
    std::sort(files.begin(), files.end());
    return files;
}

std::filesystem::path DownloadFolder(const std::filesystem::path& base) {
    return base / "Download";
}
