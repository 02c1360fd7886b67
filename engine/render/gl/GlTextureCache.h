// GPU copies of textures: uploaded from a Texture's pixels on first use and again whenever its
// version changes; a texture without pixels (never loaded, or released before its first upload)
// samples as white. Internal to the GL backend; needs the context current.
#pragma once

#include "engine/render/Texture.h"

#include <cstdint>
#include <GLES3/gl3.h>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache() { Clear(); }
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    /// Makes the 1×1 white texture; call once with the context current.
    void Init();
    /// The GL texture for `texture` (the white one when it is empty or has no pixels yet).
    GLuint Get(const std::shared_ptr<Texture>& texture);
    GLuint white() const { return _white; }
    /// Frees the copies of textures that have been destroyed.
    void Prune();
    void Clear();
    /// Number of uploads so far (for tests: a re-upload happens only on a version change).
    std::uint64_t uploads() const { return _uploads; }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        std::uint32_t version = 0;
        GLuint id = 0;
    };
    void Upload(const Texture& texture, Entry& e);

    std::unordered_map<const Texture*, Entry> _entries;
    std::vector<std::uint8_t> _flipped; ///< rows reordered bottom-first for GL, kept for reuse
    GLuint _white = 0;
    std::uint64_t _uploads = 0;
};

} // namespace eng
