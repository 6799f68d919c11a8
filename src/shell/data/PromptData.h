#pragma once
// The one prompt banner record of the process: where it points, its text and
// the name of its picture in the item images (empty: no picture). The
// hot-fix screens fill it; PromptView shows it. Instance() may race on first
// use from any thread: the record is made once under its lock.

#include "engine/Vector3.h"

#include <memory>
#include <mutex>
#include <string>

class PromptData {
public:
    [[nodiscard]] static PromptData* Instance();
    // The same record, shared (the hot-fix side holds it this way).
    [[nodiscard]] static std::shared_ptr<PromptData> Shared();

    // Sets point, text and url; bUpdate stays.
    void setData(Engine::Vector3 point, std::string text, std::string url);

    Engine::Vector3 point;
    std::string url;
    std::string text;
    bool bUpdate = false; // the hot-fix side's own flag

    // Tests only: forgets the record.
    static void ResetForTests();

private:
    static inline std::shared_ptr<PromptData> _instance;
    static inline std::mutex _lock;
};
