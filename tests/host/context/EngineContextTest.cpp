// The engine context: scopes make a context current on their thread and nest; each context has its
// own per-type states, torn down last-made-first with the context current; what the host keeps
// per context (assets root, data directory, layers, log captures, current world) stays apart.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "host/content/AssetDatabase.h"
#include "host/context/EngineContext.h"
#include "host/core/Log.h"
#include "host/files/Files.h"
#include "host/scene/LayerTable.h"
#include "host/scene/World.h"

namespace {

using host::EngineContext;

TEST(EngineContext, ScopesNestAndRestoreTheThreadsContext) {
    EngineContext& outside = EngineContext::current();
    EngineContext a, b;
    {
        EngineContext::Scope sa(a);
        EXPECT_EQ(&EngineContext::current(), &a);
        {
            EngineContext::Scope sb(b);
            EXPECT_EQ(&EngineContext::current(), &b);
        }
        EXPECT_EQ(&EngineContext::current(), &a);
    }
    EXPECT_EQ(&EngineContext::current(), &outside);
    // Another thread has a default context of its own.
    EngineContext* other = nullptr;
    std::thread([&] { other = &EngineContext::current(); }).join();
    EXPECT_NE(other, &outside);
}

struct Counter {
    int value = 0;
};

std::vector<std::string>* teardown = nullptr;
struct First {
    ~First() {
        teardown->push_back(std::string("first, current ") + (&EngineContext::current() == owner ? "own" : "other"));
    }
    EngineContext* owner = nullptr;
};
struct Second {
    ~Second() { teardown->push_back("second"); }
};

TEST(EngineContext, StatesArePerContextAndGoLastMadeFirst) {
    std::vector<std::string> order;
    teardown = &order;
    {
        EngineContext a, b;
        a.state<Counter>().value = 3;
        EXPECT_EQ(b.state<Counter>().value, 0);
        EXPECT_EQ(&a.state<Counter>(), &a.state<Counter>());
        a.state<First>().owner = &a;
        a.state<Second>();
    }
    EXPECT_EQ(order, (std::vector<std::string>{"second", "first, current own"}));
    teardown = nullptr;
}

TEST(EngineContext, WhatTheHostKeepsPerContextStaysApart) {
    EngineContext a, b;
    std::optional<testing_support::LogCapture> logA;
    auto inA = [&](auto&& fn) {
        EngineContext::Scope s(a);
        fn();
    };
    auto inB = [&](auto&& fn) {
        EngineContext::Scope s(b);
        fn();
    };
    inA([&] {
        logA.emplace();
        host::Files::setPersistentDataPath("/tmp/a");
        host::AssetDatabase::setRoot("/tmp/assets-a");
        host::LayerTable::current().setName(20, "OnlyInA");
        host::Log::info("from a");
    });
    std::unique_ptr<host::World> worldB;
    inB([&] {
        EXPECT_NE(host::Files::persistentDataPath(), "/tmp/a");
        EXPECT_NE(host::AssetDatabase::root(), "/tmp/assets-a");
        EXPECT_EQ(host::World::nameToLayer("OnlyInA"), -1);
        EXPECT_EQ(host::World::nameToLayer("UI"), 5) << "every context starts from the project's table";
        host::Log::info("from b");
        worldB = std::make_unique<host::World>();
        EXPECT_EQ(host::World::current(), worldB.get());
    });
    inA([&] {
        EXPECT_EQ(host::Files::persistentDataPath(), "/tmp/a");
        EXPECT_EQ(host::World::nameToLayer("OnlyInA"), 20);
        EXPECT_EQ(host::World::current(), nullptr) << "b's world is not a's";
    });
    EXPECT_EQ(&worldB->context(), &b);
    inB([&] { worldB.reset(); });
    EXPECT_TRUE(logA->has("from a"));
    EXPECT_FALSE(logA->has("from b"));
}

// A line forwarded from another context reaches the current context's captures and file with its
// level, and not standard error, which the logging context wrote already.
TEST(EngineContext, AForwardedLogLineReachesTheCurrentContextOnly) {
    EngineContext a, b;
    std::optional<testing_support::LogCapture> logA, logB;
    const std::string file = ::testing::TempDir() + "forwarded.log";
    {
        EngineContext::Scope s(a);
        logA.emplace();
        ASSERT_TRUE(host::Log::openFile(file));
    }
    {
        EngineContext::Scope s(b);
        logB.emplace();
    }
    const bool hadStderr = host::Log::stderrEnabled();
    host::Log::setStderr(true);
    ::testing::internal::CaptureStderr();
    {
        EngineContext::Scope s(a);
        host::Log::forward({host::LogLevel::Error, "from elsewhere"});
    }
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    host::Log::setStderr(hadStderr);
    {
        EngineContext::Scope s(a);
        host::Log::closeFile();
    }
    EXPECT_EQ(logA->count(host::LogLevel::Error, "from elsewhere"), 1);
    EXPECT_FALSE(logB->has("from elsewhere"));
    EXPECT_EQ(stderrText.find("from elsewhere"), std::string::npos) << stderrText;
    EXPECT_EQ(host::Files::readAll(file), std::optional<std::string>("[error] from elsewhere\n"));
    logB.reset();  // the reverse of their making, so standard error ends as it was
    logA.reset();
}

}  // namespace
