/*
 * Copies the connect parameters into fixed fields, builds the HELLO body from the user id and
 * password, and keeps the recorder's hello reply. From the reply it derives the recorder type, the
 * version flags and a channel count of 4, 8 or 16; the reply is written under m_infoLock before
 * any flag is set.
 */
#include "protocol/DvrClientLogin.h"

#include "platform/base/FixedText.h"
#include "protocol/Trace.h"

#include <cctype>
#include <cstring>

namespace {

// Copies at most 16 characters, lower-cased (ASCII only, whatever the locale).
void CopyLower16(BYTE* out, const char* in) {
    // Stops at the terminator or after 16 characters and writes no terminator of its own; bytes
    // not written keep what the caller put there, which is zero in MakeHelloRequest.
    for (int i = 0; i < 16 && in[i] != '\0'; ++i) {
        out[i] = static_cast<BYTE>(std::tolower(static_cast<unsigned char>(in[i])));
    }
}

// The recorder type a hello reply's product number gives.
DWORD RecorderType(BYTE productNumber) {
    // Product numbers 2 and 3 both give type 2; any number not listed gives 0.
    switch (productNumber) {
    case 1:
        return 1;
    case 2:
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

} // namespace

void CDvrClientLogin::SetConnectParams(const char* address, DWORD port, const char* userId, const char* password) {
    CopyTextToField(m_szAddress, address);
    m_nPort = port;
    CopyTextToField(m_szUserId, userId);
    CopyTextToField(m_szPassword, password);
}

std::string CDvrClientLogin::GetAddress() const {
    return std::string(m_szAddress, strnlen(m_szAddress, sizeof m_szAddress));
}

void CDvrClientLogin::MakeHelloRequest(BYTE (&body)[kHelloRequestSize]) const {
    std::memset(body, 0, sizeof body);
    CopyLower16(body, m_szUserId);
    CopyLower16(body + 16, m_szPassword);
}

DWORD CDvrClientLogin::KeepHello(const RecvMessage& m) {
    HelloInfo hello{};
    if (m.length == kHelloInfoSize) {
        hello = HelloInfo::FromWire(m.data);
    } else {
        Trace("hello size : %d, Payload size : %d\n", int(kHelloInfoSize), int(m.length));
    }
    const DWORD type = RecorderType(hello.product_number);
    // A served recorder reporting, say, 12 channels is kept as 16.
    if (type == kServedRecorderType && hello.channel_num != 4 && hello.channel_num != 8 && hello.channel_num != 16) {
        hello.channel_num = 16;
    }
    {
        std::lock_guard lock(m_infoLock);
        m_hello = hello;
    }
    if (type == kServedRecorderType) {
        const BYTE major = hello.product_major_ver;
        const BYTE minor = hello.product_minor_ver;
        // For example, version 1.1 sets only the 1.1 flag, 1.2 sets both, and 2.0 sets both
        // whatever its minor number.
        m_bVersion11.store((major >= 2 || (major == 1 && minor >= 1)) ? 1 : 0);
        m_bVersion12.store((major >= 2 || (major == 1 && minor >= 2)) ? 1 : 0);
    }
    m_dvrType.store(type);
    m_bAccepted.store(type == kServedRecorderType);
    m_bConnected.store(1);
    return type;
}

HelloInfo CDvrClientLogin::GetHello() const {
    std::lock_guard lock(m_infoLock);
    return m_hello;
}

int CDvrClientLogin::ChannelCount() const {
    int n = 0;
    {
        std::lock_guard lock(m_infoLock);
        n = m_hello.channel_num;
    }
    // Any other stored count, such as 0 before the reply or 12 from an unserved recorder, is read
    // as 16.
    return (n == 4 || n == 8 || n == 16) ? n : 16;
}
