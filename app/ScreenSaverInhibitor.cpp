/*
 * Suspends the screen saver in two ways and undoes both on release. SystemParametersInfo switches
 * the local screen saver off. The session bus's org.freedesktop.ScreenSaver service is asked to
 * inhibit, and its returned cookie is kept for the matching UnInhibit. m_xSuspended and m_active
 * record which of the two took effect, so Release restores only those. Inhibit calls Release
 * first, so a second Inhibit replaces the first instead of stacking on it.
 */
#include "app/ScreenSaverInhibitor.h"

#include "platform/window/ScreenSaver.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

namespace {

constexpr const char* kService = "org.freedesktop.ScreenSaver";
constexpr const char* kPath = "/org/freedesktop/ScreenSaver";
// Bounds each blocking call, so a service that hangs stalls the caller for at most two seconds.
constexpr int kCallTimeoutMs = 2000;

// A plain method call (no introspection round trip), bounded in time.
QDBusMessage Call(QDBusConnection& bus, const char* method, const QList<QVariant>& args) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, kPath, kService, method);
    message.setArguments(args);
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

bool ServicePresent(QDBusConnection& bus) {
    QDBusConnectionInterface* names = bus.interface();
    // A bus without a names interface counts as having no service.
    return names != nullptr && names->isServiceRegistered(kService).value();
}

} // namespace

bool CScreenSaverInhibitor::Inhibit(const char* application, const char* reason) {
    Release();
    // This result stands on its own: with no bus, no service or a refused call, Inhibit still
    // reports success when this call succeeded.
    m_xSuspended = SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, 0) != FALSE;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !ServicePresent(bus)) {
        return m_xSuspended;
    }
    const QDBusMessage reply = Call(bus, "Inhibit", {QString::fromUtf8(application), QString::fromUtf8(reason)});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return m_xSuspended;
    }
    // The reply's first argument is the cookie, and UnInhibit must send back the same value.
    m_cookie = reply.arguments().first().toUInt();
    m_active = true;
    return true;
}

void CScreenSaverInhibitor::Release() {
    if (m_xSuspended) {
        m_xSuspended = false;
        SystemParametersInfo(SPI_SETSCREENSAVEACTIVE, TRUE, nullptr, 0);
    }
    // Without a cookie there is nothing to withdraw on the bus.
    if (!m_active) {
        return;
    }
    m_active = false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        Call(bus, "UnInhibit", {uint(m_cookie)});
    }
}
