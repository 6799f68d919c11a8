#include "services/testing/RecordingInterpreterDomain.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace {

TEST(RecordingInterpreterDomainTest, RecordsStaticAndInstanceCallsWithTheirArguments)
{
    RecordingInterpreterDomain domain;
    domain.defineType("HotFix_Common.BattleResultUpload");
    domain.defineMethod("HotFix_Common.BattleResultUpload", "Save", 5, [](const ScriptValue&, auto args) {
        return ScriptValue(static_cast<std::int64_t>(args.size()));
    });
    const InterpreterType& type = domain.getType("HotFix_Common.BattleResultUpload");
    EXPECT_EQ(domain.getMethod(type, "Save", 4), nullptr) << "looked up by name and parameter count";
    const InterpreterMethod* save = domain.getMethod(type, "Save", 5);
    ASSERT_NE(save, nullptr);
    const std::array<ScriptValue, 5> args{ScriptValue(7), ScriptValue(true), ScriptValue("race"), ScriptValue(2),
                                          ScriptValue(3)};
    const ScriptValue result = domain.invoke(*save, ScriptValue(), args);
    ASSERT_NE(result.asInt(), nullptr);
    EXPECT_EQ(*result.asInt(), 5);
    ASSERT_EQ(domain.callCount("HotFix_Common.BattleResultUpload", "Save"), 1);
    const auto call = domain.callsOf("HotFix_Common.BattleResultUpload", "Save")[0];
    EXPECT_EQ(call.instance, nullptr) << "static";
    EXPECT_EQ(call.args, std::vector<ScriptValue>(args.begin(), args.end()));
    EXPECT_THROW(domain.invoke(*save, ScriptValue(), std::span<const ScriptValue>{}), ScriptError);

    domain.defineType("HotFix_View.SDKManagerFacade");
    domain.defineMethod("HotFix_View.SDKManagerFacade", "OnUpdate", 0);
    auto facade = domain.instantiate("HotFix_View.SDKManagerFacade");
    EXPECT_EQ(&facade->type(), domain.findType("HotFix_View.SDKManagerFacade"));
    domain.invoke(*domain.getMethod(facade->type(), "OnUpdate", 0), ScriptValue(facade));
    EXPECT_EQ(domain.callsOf("HotFix_View.SDKManagerFacade", "OnUpdate")[0].instance, facade.get());
    EXPECT_EQ(domain.instantiationCount("HotFix_View.SDKManagerFacade"), 1);

    EXPECT_THROW(domain.instantiate("HotFix_View.Missing"), ScriptError);
    EXPECT_THROW(domain.defineMethod("HotFix_View.Missing", "X", 0), std::invalid_argument);
}

} // namespace
