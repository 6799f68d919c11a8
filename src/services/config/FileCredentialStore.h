#pragma once
// Desktop credential storage: one file per key in a folder that only the user
// may open (0700), each file readable by the user only (0600), written whole
// through a temporary file. Keys are letters, digits and "_".

#include "services/config/CredentialStore.h"

#include <string>

class FileCredentialStore final : public CredentialStore {
public:
    // `folder` is created on the first write.
    explicit FileCredentialStore(std::string folder) : m_folder(std::move(folder)) {}

    // The default folder: "credentials" in the persistent data folder.
    static inline const std::string kDefaultFolderName = "credentials";
    [[nodiscard]] static std::string DefaultFolder();

    [[nodiscard]] std::optional<std::string> read(const std::string& key) override;
    [[nodiscard]] bool write(const std::string& key, const std::string& value) override;
    bool remove(const std::string& key) override;

    [[nodiscard]] std::string pathOf(const std::string& key) const { return m_folder + "/" + key; }

private:
    std::string m_folder;
};
