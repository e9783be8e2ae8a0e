/*
 * Screens an address by its text alone, then passes an accepted one to a single process-wide
 * opener callback.
 */
#include "engine/core/external_link.h"

#include "engine/core/log.h"

namespace engine {
namespace {

LinkOpener& Opener() {
    static LinkOpener opener;
    return opener;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
    const bool scheme = address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0;
    if (!scheme || address.size() > 2048) return false;
    const std::size_t host = address.find("://") + 3;
    if (host >= address.size() || address[host] == '/') return false;
    for (unsigned char c : address) {
        // Unsigned bytes let UTF-8 above 0x7f pass; as negative signed chars they would fail the
        // space test.
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

bool OpenExternalLink(const std::string& address) {
    if (!IsWebAddress(address)) {
        Log::Error("Not a web address, not opened: \"" + address + "\"");
        return false;
    }
    Log::Info("Open link " + address);
    if (!Opener()) return true;
    if (Opener()(address)) return true;
    Log::Error("The system could not open " + address);
    return false;
}

void SetExternalLinkOpener(LinkOpener opener) {
    Opener() = std::move(opener);
}

}  // namespace engine
