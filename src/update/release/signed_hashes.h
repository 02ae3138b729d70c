/// The publisher's word for the files of a release: a strong hash of each, signed with Ed25519. The
/// list lies beside the release list. Its first line is the signature of all that follows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorna {

inline constexpr std::string_view kSignedHashesName = "release-signed.log";

class SignedHashes {
public:
    void Add(std::string_view path, std::string_view bytes);

    /// Whether the list holds these bytes under this path.
    bool Vouches(std::string_view path, std::string_view bytes) const;

    /// The list as text. `signingKey` is 64 hexadecimal digits; nothing when it is not.
    std::optional<std::string> Sign(std::string_view signingKey) const;

    /// Nothing unless the text was signed by the owner of `publisherKey`.
    static std::optional<SignedHashes> Verify(std::string_view text, std::string_view publisherKey);

private:
    std::string lines_;  ///< "hash path" for each file.
};

/// The public key, in hexadecimal, that belongs to a signing key.
std::optional<std::string> PublisherKeyOf(std::string_view signingKey);

}  // namespace vorna
