#pragma once
// Sets a flag for its lifetime: the running mark of a forwarded operation,
// cleared also when the override raises.

namespace HotfixDetail {

class RunningMark {
public:
    explicit RunningMark(bool& mark) noexcept : m_mark(mark) { m_mark = true; }
    ~RunningMark() { m_mark = false; }
    RunningMark(const RunningMark&) = delete;
    RunningMark& operator=(const RunningMark&) = delete;

private:
    bool& m_mark;
};

} // namespace HotfixDetail
