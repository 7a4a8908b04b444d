// TimeBasedActionManager: runs editor-configured jobs when the game enters a kind of scene and a
// job's condition holds (once after a minimum level or play time, or every so many levels). On
// "ON_JOB_SCENE_CHANGE" (payload JobScene) it queues the due jobs of that kind and runs them one at
// a time; each job hands control back through a one-shot continuation. The host's integer
// preference store remembers that a one-time job ran (1) or at which level a repeating job last ran,
// under "TimeBasedAction_" + job key + condition names. Reachability and the wall clock come from
// the engine context, so tests set both.
#pragma once

#include <boost/describe.hpp>

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "core/Event.h"
#include "host/scene/Behaviour.h"

namespace Vantor {

// The player's level and play-time start as the jobs' conditions see them.
struct TimebasedData {
    std::int32_t level = 0;
    std::int64_t initialPlayTime = 0;  // Unix time, seconds
};
BOOST_DESCRIBE_STRUCT(TimebasedData, (), (level, initialPlayTime))

// The event that performs a job: each listener gets the continuation and must call it when the job
// is over. Calling it more than once, or after the queue was restarted, does nothing.
class OnJobCompletedEvent {
public:
    using Continuation = std::function<void()>;
    using Listener = std::function<void(const Continuation&)>;

    void addListener(Listener listener) { _listeners.push_back(std::move(listener)); }
    void removeAllListeners() { _listeners.clear(); }
    std::size_t listenerCount() const { return _listeners.size(); }
    void invoke(const Continuation& continuation) const;

private:
    std::vector<Listener> _listeners;
};

class TimeBasedActionManager : public host::Behaviour {
public:
    enum class JobScene { MENU = 0, INGAME = 1, ENDGAME = 2 };
    BOOST_DESCRIBE_NESTED_ENUM(JobScene, MENU, INGAME, ENDGAME)

    struct Condition {
        enum class Type { NONE = 0, ONE_TIME = 1, FREQUENCY = 2 };
        enum class OneTimeConditions { NONE = 0, MIN_LEVEL = 1, PLAY_TIME = 2, AFTER_DAYS = 3 };
        enum class FrequencyConditions { NONE = 0, LEVEL_BASED = 1, PLAY_TIME = 2, AFTER_DAYS = 3 };

        Type conditionType = Type::NONE;
        OneTimeConditions oneTimeCondition = OneTimeConditions::NONE;
        FrequencyConditions frequencyCondition = FrequencyConditions::NONE;

        bool operator==(const Condition&) const = default;
        BOOST_DESCRIBE_NESTED_ENUM(Type, NONE, ONE_TIME, FREQUENCY)
        BOOST_DESCRIBE_NESTED_ENUM(OneTimeConditions, NONE, MIN_LEVEL, PLAY_TIME, AFTER_DAYS)
        BOOST_DESCRIBE_NESTED_ENUM(FrequencyConditions, NONE, LEVEL_BASED, PLAY_TIME, AFTER_DAYS)
        BOOST_DESCRIBE_CLASS(Condition, (), (conditionType, oneTimeCondition, frequencyCondition), (), ())
    };

    struct Job {
        Condition condition;
        JobScene jobScene = JobScene::MENU;
        std::string jobKey = "key_???";
        std::int32_t groupId = 0;  // 0: no group
        std::int32_t minLevel = 0;
        std::int32_t maxLevel = 0;   // 0: no limit
        float minPlayTime = 0.0f;    // minutes
        std::int32_t afterDays = 0;  // not consulted
        std::int32_t levelInterval = 0;
        bool connectionNeeds = false;
        bool expend = false;                // not consulted
        OnJobCompletedEvent onJobComplete;  // bound in code

        // "TimeBasedAction_" + jobKey + the condition's type name + its one-time or frequency name.
        std::string GetKey() const;
        // The same job: equal in everything configured (the event's listeners aside).
        bool sameJobAs(const Job& other) const;

        BOOST_DESCRIBE_CLASS(Job, (),
                             (condition, jobScene, jobKey, groupId, minLevel, maxLevel, minPlayTime, afterDays,
                              levelInterval, connectionNeeds, expend),
                             (), ())
    };

    static constexpr const char* TAG = "TimeBasedAction_";

    std::deque<Job> pendingJobs;
    TimebasedData dataSo;
    std::vector<Job> jobs;

    // The listener of "ON_JOB_SCENE_CHANGE".
    void onJobSceneChange(host::Object* sender, Event<JobScene>& eventData);
    // Queues the due jobs of `scene` and (re)starts the queue.
    void checkJobs(JobScene scene);
    // Whether a job is running: between its start and its continuation.
    bool jobRunning() const { return _jobRunning; }

    static const char* nameOf(JobScene v);
    static const char* nameOf(Condition::Type v);
    static const char* nameOf(Condition::OneTimeConditions v);
    static const char* nameOf(Condition::FrequencyConditions v);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    bool isDue(const Job& job) const;
    bool intervalTest(const Job& job) const;
    bool connectionTest(const Job& job) const;
    bool queued(const Job& job) const;
    void CheckPendingJobs();

    bool _jobRunning = false;
    // Identifies the running job's continuation; a restart of the queue makes older ones stale.
    std::uint64_t _runToken = 0;

    BOOST_DESCRIBE_CLASS(TimeBasedActionManager, (), (dataSo, jobs), (), ())
};

}  // namespace Vantor
