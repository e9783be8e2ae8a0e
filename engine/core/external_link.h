#pragma once

#include <functional>
#include <string>

namespace engine {

// Opens a web address in the desktop's browser through the platform's opener: the window
// installs one that hands the address to the system (no shell); without it (headless runs) the
// address is only written to the log. Every call logs "Open link " and the address. Only http
// and https addresses without spaces or control characters are opened; anything else is refused
// with an error line and returns false.
bool OpenExternalLink(const std::string& address);

// Whether an address is one OpenExternalLink would open.
bool IsWebAddress(const std::string& address);

// The platform's opener (empty: log only); returns whether the system took the address.
using LinkOpener = std::function<bool(const std::string& address)>;
void SetExternalLinkOpener(LinkOpener opener);

}  // namespace engine
