#include "app/AddressResolver.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <iterator>
#include <netdb.h>
#include <sys/socket.h>

namespace {

// Any part above this is out of range; counting stops there, so long runs of digits cannot overflow.
constexpr unsigned kPartLimit = 256;

// The four decimal parts of the text (each at most kPartLimit), or false when it is not exactly four
// parts of digits separated by dots.
bool ReadParts(const char* text, unsigned (&parts)[4]) {
    if (!text) {
        return false;
    }
    int part = 0;
    int digits = 0;
    parts[0] = parts[1] = parts[2] = parts[3] = 0;
    for (const char* p = text;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            parts[part] = std::min(parts[part] * 10 + unsigned(c - '0'), kPartLimit);
            ++digits;
            continue;
        }
        if ((c == '.' || c == '\0') && digits > 0) {
            if (c == '\0') {
                break;
            }
            if (++part == 4) {
                return false;
            }
            digits = 0;
            continue;
        }
        return false;
    }
    return part == 3;
}

// Whether the text is a number of a form other than four decimal parts: only digits and dots, or
// what the system reads as a numeric address (hexadecimal or octal parts, fewer than four parts).
bool IsOtherNumericForm(const char* text) {
    unsigned parts[4];
    if (ReadParts(text, parts)) {
        return false;
    }
    if (std::strspn(text, "0123456789.") == std::strlen(text)) {
        return true;
    }
    in_addr numeric{};
    return inet_aton(text, &numeric) != 0;
}

} // namespace

bool CAddressResolver::IsAcceptable(const char* typed) {
    if (typed == nullptr || *typed == '\0') {
        return false;
    }
    CString dotted;
    if (ParseDotted(typed, dotted)) {
        return !dotted.IsEmpty();
    }
    return !IsOtherNumericForm(typed);
}

bool CAddressResolver::ParseDotted(const char* text, CString& out) {
    unsigned parts[4];
    if (!ReadParts(text, parts)) {
        return false;
    }
    const bool outOfRange = std::any_of(std::begin(parts), std::end(parts), [](unsigned p) { return p > 255; });
    if (outOfRange || (parts[0] | parts[1] | parts[2] | parts[3]) == 0) {
        out.Empty();
    } else {
        out.Format("%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
    }
    return true;
}

bool CAddressResolver::HasPartAbove255(const char* text) {
    unsigned parts[4];
    return ReadParts(text, parts) &&
           std::any_of(std::begin(parts), std::end(parts), [](unsigned p) { return p > 255; });
}

bool CAddressResolver::Resolve(const char* name, CString& out) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* result = nullptr;
    if (getaddrinfo(name, nullptr, &hints, &result) != 0 || result == nullptr) {
        return false;
    }
    bool found = false;
    for (addrinfo* ai = result; ai != nullptr; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET || ai->ai_addr == nullptr) {
            continue;
        }
        const auto* in = reinterpret_cast<const sockaddr_in*>(ai->ai_addr);
        const unsigned char* b = reinterpret_cast<const unsigned char*>(&in->sin_addr.s_addr);
        out.Format("%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
        found = true;
        break;
    }
    freeaddrinfo(result);
    return found;
}

CString CAddressResolver::Normalize(const char* typed) {
    CString out;
    if (!typed || !*typed) {
        return out;
    }
    if (ParseDotted(typed, out)) {
        return out;
    }
    if (IsOtherNumericForm(typed)) {
        return out;
    }
    if (!Resolve(typed, out)) {
        out.Empty();
    }
    return out;
}
