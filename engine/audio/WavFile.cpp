/*
 * Reads the whole file into memory, walks its chunks to find the format and the samples, then
 * averages the channels of each frame into one float. The checks come in order: header, chunk
 * bounds, then format, so the sample loop can index the bytes without testing again. Each failure
 * leaves through one lambda that reports the reason and yields null.
 */
#include "engine/audio/WavFile.h"

#include "engine/base/Log.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

// Builds the value from the highest byte down, so the host's byte order does not matter: bytes 44
// AC give 0xAC44, 44100. The caller keeps `at + count` within the string and `count` at most 4.
std::uint32_t WavLittle(const std::string& bytes, size_t at, int count) {
    std::uint32_t v = 0;
    for (int i = count - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// One sample of a PCM (integer) or IEEE float frame, as -1..1.
float WavSample(const std::string& bytes, size_t at, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        std::uint32_t raw = WavLittle(bytes, at, 4);
        std::memcpy(&f, &raw, 4);
        return f;
    }
    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0.
    if (bits == 8)
        return (static_cast<unsigned char>(bytes[at]) - 128) / 128.0f;
    const std::uint32_t raw = WavLittle(bytes, at, bits / 8);
    // Moving the sample to the top bits lets one divisor serve 16, 24 and 32 bits: 16-bit 0xC000
    // becomes 0xC0000000, which gives -0.5.
    const std::int32_t shifted = static_cast<std::int32_t>(raw << (32 - bits)); // sign-extend
    return static_cast<float>(shifted) / 2147483648.0f;
}

} // namespace

ClipPtr ReadWavFile(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> ClipPtr {
        if (error)
            *error = why;
        else
            LogError("LoadWav: " + why);
        return nullptr;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return fail("cannot read " + path + ": no such file");
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return fail("cannot read " + path + ": not a WAV file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    size_t dataAt = 0, dataSize = 0;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = WavLittle(bytes, at + 4, 4);
        const size_t body = at + 8;
        // Subtracting from the file size, rather than adding to `body`, cannot overflow; the loop
        // condition keeps `body` within the file.
        if (size > bytes.size() - body)
            return fail("cannot read " + path + ": chunk \"" + id + "\" runs past the end");
        if (id == "fmt " && size >= 16) {
            format = static_cast<int>(WavLittle(bytes, body, 2));
            channels = static_cast<int>(WavLittle(bytes, body + 2, 2));
            rate = static_cast<int>(WavLittle(bytes, body + 4, 4));
            bits = static_cast<int>(WavLittle(bytes, body + 14, 2));
            if (format == 0xFFFE && size >= 26)
                format = static_cast<int>(WavLittle(bytes, body + 24, 2)); // extensible: the sub-format
        } else if (id == "data") {
            dataAt = body;
            dataSize = size;
        }
        // Chunks are padded to an even length, so a 5-byte body advances by 6.
        at = body + size + (size & 1);
    }
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
        return fail("unsupported format in " + path);
    if (channels < 1 || rate <= 0 || dataAt == 0)
        return fail("unsupported format in " + path);
    // At least 1 here, since channels and bits were checked above. 16-bit stereo gives 4, so 10
    // data bytes make 2 frames and the last 2 bytes are dropped.
    const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    const size_t frames = dataSize / frameBytes;
    std::vector<float> mono(frames);
    for (size_t f = 0; f < frames; ++f) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += WavSample(bytes, dataAt + f * frameBytes + c * (bits / 8), bits, isFloat);
        mono[f] = sum / channels;
    }
    if (mono.empty())
        return fail("unsupported format in " + path);
    return std::make_shared<AudioClip>(path, std::move(mono), rate);
}

} // namespace engine
