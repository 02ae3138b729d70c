#include "update/release/signed_hashes.h"

#include <fmt/format.h>
#include <sodium.h>

#include <algorithm>
#include <array>

#include "base/text.h"

namespace vorna {
namespace {

template <std::size_t N>
using Bytes = std::array<unsigned char, N>;

struct KeyPair {
    Bytes<crypto_sign_PUBLICKEYBYTES> publicKey;
    Bytes<crypto_sign_SECRETKEYBYTES> secretKey;
};

const unsigned char* BytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

template <std::size_t N>
std::string ToHex(const Bytes<N>& bytes) {
    return fmt::format("{:02x}", fmt::join(bytes, ""));
}

template <std::size_t N>
std::optional<Bytes<N>> FromHex(std::string_view text) {
    text = TrimBlanks(text);
    Bytes<N> bytes{};
    if (text.size() != 2 * N || sodium_init() < 0 ||
        sodium_hex2bin(bytes.data(), N, text.data(), text.size(), nullptr, nullptr, nullptr) != 0) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<KeyPair> KeyPairOf(std::string_view signingKey) {
    const auto seed = FromHex<crypto_sign_SEEDBYTES>(signingKey);
    if (!seed) return std::nullopt;
    KeyPair keys{};
    crypto_sign_seed_keypair(keys.publicKey.data(), keys.secretKey.data(), seed->data());
    return keys;
}

std::string HashLine(std::string_view path, std::string_view bytes) {
    Bytes<crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), BytesOf(bytes), bytes.size());
    return fmt::format("{} {}", ToHex(hash), path);
}

}  // namespace

void SignedHashes::Add(std::string_view path, std::string_view bytes) {
    lines_ += HashLine(path, bytes) + '\n';
}

bool SignedHashes::Vouches(std::string_view path, std::string_view bytes) const {
    return std::ranges::count(SplitLines(lines_), HashLine(path, bytes)) > 0;
}

std::optional<std::string> SignedHashes::Sign(std::string_view signingKey) const {
    const auto keys = KeyPairOf(signingKey);
    if (!keys) return std::nullopt;
    const std::string body =
        fmt::format("# Publisher's key: {}\n{}", ToHex(keys->publicKey), lines_);
    Bytes<crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr, BytesOf(body), body.size(),
                         keys->secretKey.data());
    return ToHex(signature) + '\n' + body;
}

std::optional<SignedHashes> SignedHashes::Verify(std::string_view text,
                                                 std::string_view publisherKey) {
    const auto key = FromHex<crypto_sign_PUBLICKEYBYTES>(publisherKey);
    const auto signature = FromHex<crypto_sign_BYTES>(NextLine(text));
    if (!key || !signature ||
        crypto_sign_verify_detached(signature->data(), BytesOf(text), text.size(), key->data()) !=
            0) {
        return std::nullopt;
    }
    SignedHashes hashes;
    hashes.lines_ = text;
    return hashes;
}

std::optional<std::string> PublisherKeyOf(std::string_view signingKey) {
    const auto keys = KeyPairOf(signingKey);
    return keys ? std::optional(ToHex(keys->publicKey)) : std::nullopt;
}

}  // namespace vorna
