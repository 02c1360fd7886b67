// The device's way to hand the player a copy of the saved data to keep outside the store (a file
// to download and a short code to copy) and to take one back (a chosen file or a pasted code),
// as a runtime service. The browser installs one, where the store is the site's storage and the
// player cannot reach it otherwise; the desktop (a file the player owns) and the simulator
// install none, and the game then offers no copies.
#pragma once

#include <optional>
#include <string>

namespace eng {

/// The words of the device's own copy dialogs, in the game's words.
struct CopyExchangeWords {
    std::string copy;   ///< copies the shown code
    std::string done;   ///< closes the code's dialog
    std::string load;   ///< takes the pasted code
    std::string cancel; ///< closes the load dialog without a copy
    std::string paste;  ///< the hint in the empty paste field
};

/// Whether the device keeps the store for good or may clear it (under storage pressure).
enum class StoragePersistence { Unknown, Kept, MayBeCleared };

class CopyExchange {
public:
    virtual ~CopyExchange() = default;
    /// Hands the player `fileText` as a file named `fileName` and shows `code` to copy.
    virtual void Offer(const std::string& fileName, const std::string& fileText, const std::string& code,
                       const CopyExchangeWords& words) = 0;
    /// Asks the player for a copy; what they give arrives later through TakeAnswer (nothing
    /// when they cancel).
    virtual void Ask(const CopyExchangeWords& words) = 0;
    /// The text the player gave since the last call (once), or nothing.
    virtual std::optional<std::string> TakeAnswer() = 0;
    /// Whether the store is kept for good, as far as the device has said.
    virtual StoragePersistence persistence() const = 0;
};

} // namespace eng
