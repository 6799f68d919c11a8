#pragma once
// The platform's protected storage for credentials (the account-deletion
// token). Values never go to logs or to the settings file.

#include <optional>
#include <string>

class CredentialStore {
public:
    virtual ~CredentialStore() = default;

    // The stored value, or none when there is none (or it cannot be read; logged).
    [[nodiscard]] virtual std::optional<std::string> read(const std::string& key) = 0;
    // Stores `value` under `key`; false (logged) when it could not be stored.
    [[nodiscard]] virtual bool write(const std::string& key, const std::string& value) = 0;
    // Removes the value; true when none is left.
    virtual bool remove(const std::string& key) = 0;
};
