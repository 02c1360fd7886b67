/*
 * Maps each Texture's address to a GL texture, which Get creates or refreshes on demand before
 * returning its id. Entries hold weak pointers, so the cache never keeps a Texture alive; Prune
 * drops the dead ones. Init must run before Get, or the white fallback is still id 0.
 */
#include "engine/render/gl/GlTextureCache.h"

#include <cstring>

namespace eng {
namespace {

GLint WrapMode(TextureWrap wrap) {
    switch (wrap) {
    case TextureWrap::Clamp:
        return GL_CLAMP_TO_EDGE;
    case TextureWrap::Mirror:
        return GL_MIRRORED_REPEAT;
    case TextureWrap::Repeat:
        break;
    }
    return GL_REPEAT;
}

} // namespace

void GlTextureCache::Init() {
    // A repeated call keeps the existing texture; after Clear this makes a new one.
    if (_white) return;
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps, without which this texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GLuint GlTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return _white;
    auto [it, inserted] = _entries.try_emplace(texture.get());
    Entry& e = it->second;
    if (!inserted && e.texture.expired()) {
        // A new texture at a destroyed one's address.
        if (e.id) glDeleteTextures(1, &e.id);
        // Resetting the version too keeps an equal number from hiding the new texture.
        e = Entry{};
        inserted = true;
    }
    // The version is recorded even when no pixels are loaded, so the next attempt waits for
    // another version change.
    if (inserted || e.version != texture->version()) {
        e.texture = texture;
        e.version = texture->version();
        if (texture->loaded()) Upload(*texture, e);
    }
    return e.id ? e.id : _white;
}

void GlTextureCache::Upload(const Texture& texture, Entry& e) {
    const int w = texture.width();
    const int h = texture.height();
    if (w <= 0 || h <= 0) return;
    // Pixels come top row first; GL's first row is the bottom one (v = 0).
    const size_t row = static_cast<size_t>(w) * 4u;
    // With three rows, source row 0 lands in row 2 and row 2 in row 0.
    _flipped.resize(row * static_cast<size_t>(h));
    const std::uint8_t* src = texture.pixels().data();
    for (int y = 0; y < h; ++y)
        std::memcpy(&_flipped[static_cast<size_t>(h - 1 - y) * row], src + static_cast<size_t>(y) * row, row);

    // A later upload reuses the id and replaces its storage.
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, _flipped.data());
    const bool nearest = texture.filter == TextureFilter::Nearest;
    const GLint mag = nearest ? GL_NEAREST : GL_LINEAR;
    GLint min = mag;
    // Mipmaps are built from level 0, so this must follow glTexImage2D.
    if (texture.mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        min = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, WrapMode(texture.wrap));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, WrapMode(texture.wrap));
    ++_uploads;
}

void GlTextureCache::Prune() {
    for (auto it = _entries.begin(); it != _entries.end();) {
        if (it->second.texture.expired()) {
            if (it->second.id) glDeleteTextures(1, &it->second.id);
            // Erasing invalidates the iterator, so the loop continues from the returned one.
            it = _entries.erase(it);
        } else {
            ++it;
        }
    }
}

void GlTextureCache::Clear() {
    for (auto& [key, e] : _entries)
        if (e.id) glDeleteTextures(1, &e.id);
    _entries.clear();
    if (_white) glDeleteTextures(1, &_white);
    // Zero makes a second Clear harmless, including the destructor's, and lets Init run again.
    _white = 0;
}

} // namespace eng
