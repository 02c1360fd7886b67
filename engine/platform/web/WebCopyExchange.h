// The browser's copies of the saved data: the page downloads the file and shows the code in its
// own dialog (index.html: Module.onCopyOffer, Module.onCopyAsk), and hands back what the player
// chose or pasted through the module's export (Answer). Whether the site's storage is kept for
// good is what the page's navigator.storage.persist() answered (window.mowforge.persisted).
#pragma once

#include "engine/settings/CopyExchange.h"

#include <optional>
#include <string>
#include <utility>

namespace eng {

class WebCopyExchange final : public CopyExchange {
public:
    void Offer(const std::string& fileName, const std::string& fileText, const std::string& code,
               const CopyExchangeWords& words) override;
    void Ask(const CopyExchangeWords& words) override;
    std::optional<std::string> TakeAnswer() override;
    StoragePersistence persistence() const override;

    /// The page's answer to Ask: the chosen file's text or the pasted code.
    void Answer(std::string text) { _answer = std::move(text); }

private:
    std::optional<std::string> _answer;
};

} // namespace eng
