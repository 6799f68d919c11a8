#pragma once
// A test double of the native SDK channel: records every call with its
// arguments, answers text calls from a table set by the test (else "{}"),
// and throws std::runtime_error for the methods the test marks as failing.

#include "services/sdk/SDKTransport.h"

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class RecordingSDKTransport final : public SDKTransport {
public:
    struct Record {
        std::string method;
        std::vector<std::string> args;
    };

    void Call(std::string_view method, const std::vector<std::string>& args) override
    {
        calls.push_back({std::string(method), args});
        if (failing.count(std::string(method)) != 0)
            throw std::runtime_error("native call failed");
    }

    [[nodiscard]] std::string CallText(std::string_view method) override
    {
        calls.push_back({std::string(method), {}});
        if (failing.count(std::string(method)) != 0)
            throw std::runtime_error("native call failed");
        auto it = replies.find(std::string(method));
        return it == replies.end() ? std::string("{}") : it->second;
    }

    // Calls of that method, in order.
    [[nodiscard]] std::vector<Record> callsOf(std::string_view method) const
    {
        std::vector<Record> out;
        for (const auto& c : calls)
            if (c.method == method)
                out.push_back(c);
        return out;
    }

    std::vector<Record> calls;
    std::map<std::string, std::string> replies;
    std::set<std::string> failing;
};
