/*
 * Hands texts to the page's dialog handlers and collects the reply later. Offer and Ask return
 * without a result, and do nothing visible if the page has set no handler. The reply arrives
 * through Answer, and the game polls TakeAnswer for it.
 */
#include "engine/platform/web/WebCopyExchange.h"

#include <emscripten.h>
#include <utility>

// clang-format off
EM_JS(void, mf_copy_offer, (const char* name, const char* text, const char* code, const char* copy,
                            const char* done), {
    if (Module.onCopyOffer)
        Module.onCopyOffer(UTF8ToString(name), UTF8ToString(text), UTF8ToString(code), UTF8ToString(copy),
                           UTF8ToString(done));
});
EM_JS(void, mf_copy_ask, (const char* load, const char* cancel, const char* paste), {
    if (Module.onCopyAsk) Module.onCopyAsk(UTF8ToString(load), UTF8ToString(cancel), UTF8ToString(paste));
});
// Strict comparison keeps three states apart: true gives 1, false gives 0, and a value not set yet
// gives -1, which persistence() reports as Unknown.
EM_JS(int, mf_storage_persisted, (), {
    const p = window.mowforge && window.mowforge.persisted;
    return p === true ? 1 : p === false ? 0 : -1;
});
// clang-format on

namespace eng {

void WebCopyExchange::Offer(const std::string& fileName, const std::string& fileText, const std::string& code,
                            const CopyExchangeWords& words) {
    mf_copy_offer(fileName.c_str(), fileText.c_str(), code.c_str(), words.copy.c_str(), words.done.c_str());
}

void WebCopyExchange::Ask(const CopyExchangeWords& words) {
    _answer.reset(); // only what is given from now on answers this question
    mf_copy_ask(words.load.c_str(), words.cancel.c_str(), words.paste.c_str());
}

std::optional<std::string> WebCopyExchange::TakeAnswer() {
    // Takes the answer and empties the slot in one step, so each answer is delivered once and
    // later polls get nullopt.
    return std::exchange(_answer, std::nullopt);
}

StoragePersistence WebCopyExchange::persistence() const {
    switch (mf_storage_persisted()) {
    case 1:
        return StoragePersistence::Kept;
    case 0:
        return StoragePersistence::MayBeCleared;
    default:
        return StoragePersistence::Unknown;
    }
}

} // namespace eng
