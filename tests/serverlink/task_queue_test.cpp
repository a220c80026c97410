/*
 * Tests how TaskQueue turns a record into a request and keeps track of its tasks, along with the
 * Reply field readers. QueueRequest appends the check marks, plus the session token and user name
 * when login is set. It percent-encodes the record after ?REQUEST= on the server address and
 * returns that URL as the task id; the item then waits with its name and an attempt count.
 * FinishTask stores a reply for an id, GetTaskState and GetTaskResources read it back, and
 * ResetTaskQueue empties everything except the task counter.
 */
#include "serverlink/task_queue.h"

#include "serverlink/reply.h"

#include <gtest/gtest.h>

#include "foundations/files.h"
#include "foundations/tag_record.h"
#include "foundations/windows1250.h"
#include "tests/support/manual_scheduler.h"

namespace dorva {
namespace {

constexpr char kServer[] = "http://127.0.0.1:8080/tracker.php";

class TaskQueueTest : public ::testing::Test {
protected:
    // The record that reached the server, as it decodes there.
    static std::string RecordOf(const std::string& id) {
        // Fails the test unless the id is the server address followed by ?REQUEST=, then
        // percent-decodes the rest.
        const std::string prefix = std::string(kServer) + "?REQUEST=";
        EXPECT_EQ(id.substr(0, prefix.size()), prefix);
        std::string record;
        EXPECT_TRUE(PercentDecode(id.substr(prefix.size()), record));
        return record;
    }
    std::string Queue(const std::string& command, bool login = true) {
        return queue.QueueRequest(AddParam("", "CO", command), login, command);
    }

    test::ManualScheduler time;
    SecondsClock clock{time.ClockSource()};
    SessionValues session;
    TaskQueue queue{kServer, session, clock};
};

TEST_F(TaskQueueTest, RequestsCarryTheListMarksAndASignatureAfterTheCommandsElements) {
    const std::string record = AddParam(AddParam("", "CO", "LOGIN"), "JMENO", "Eva");
    // With an empty session the checks are three spaces, and the token and name elements are
    // empty.
    EXPECT_EQ(RecordOf(queue.QueueRequest(record, true, "LOGIN")),
              record + "<CHCK>   </CHCK><CST></CST><UNM></UNM>");

    session = {};
    session.sessionToken = "k3y";
    session.userName = Utf8ToCp1250("Řehoř");
    session.olCheck = "A";
    // Each check fills one position, and a value that is not one character becomes a space, giving
    // A, space, 7.
    session.glCheck = "BC";  // not one character: a space
    session.t3Check = "7";
    EXPECT_EQ(RecordOf(queue.QueueRequest(record, true, "LOGIN")),
              record + "<CHCK>A 7</CHCK><CST>k3y</CST><UNM>" + Utf8ToCp1250("Řehoř") + "</UNM>");
    // Without login only the checks are added; with the last argument false nothing is added at
    // all.
    EXPECT_EQ(RecordOf(queue.QueueRequest(AddParam("", "CO", "PRICHOD"), false, "PRICHOD")),
              "<CO>PRICHOD</CO><CHCK>A 7</CHCK>");
    EXPECT_EQ(RecordOf(queue.QueueRequest(AddParam("", "CO", "ODCHOD"), false, "ODCHOD", false)),
              "<CO>ODCHOD</CO>");
}

TEST_F(TaskQueueTest, EveryCharacterOutsideTheUnreservedOnesIsPercentEncoded) {
    const std::string text = Utf8ToCp1250("a&b=c#d+e%f g?ž");
    const std::string id = queue.QueueRequest(AddParam("", "MSG", text), false, "POSTMSG3", false);
    // Space becomes %20, and the angle brackets and slash of the tags are encoded too. Decoding
    // gives the text back unchanged.
    EXPECT_EQ(id, std::string(kServer) + "?REQUEST=%3CMSG%3Ea%26b%3Dc%23d%2Be%25f%20g%3F%9E%3C%2FMSG%3E");
    EXPECT_EQ(GetTag(RecordOf(id), "MSG"), text);
}

TEST_F(TaskQueueTest, QueuedItemsCarryNameAndAttemptCount) {
    time.Advance(5000);
    const std::string id = Queue("RFSHGAME2");
    ASSERT_EQ(queue.WaitingCount(), 1u);
    EXPECT_EQ(queue.Waiting().front(), (QueueItem{id, "RFSHGAME2", 0}));
    EXPECT_EQ(queue.TaskCounter(), 1);
    EXPECT_DOUBLE_EQ(queue.LastRequestTime(), clock.ClockSeconds());
    // A number is written in decimal inside its element.
    EXPECT_EQ(AddParam("<CO>UPDATED</CO>", "LV", 200040003LL), "<CO>UPDATED</CO><LV>200040003</LV>");
}

TEST_F(TaskQueueTest, MoreThanFiftyWaitingItemsAreDroppedBeforeTheNextOne) {
    for (int i = 0; i < 50; ++i) Queue("GETOL" + std::to_string(i));
    const std::string fiftyFirst = Queue("GETUC");
    // Fifty-one items may wait. Only when more than fifty are waiting is the list emptied before
    // the next item goes in.
    EXPECT_EQ(queue.WaitingCount(), 51u);

    const std::string last = Queue("GETGL");
    ASSERT_EQ(queue.WaitingCount(), 1u);
    EXPECT_EQ(queue.Waiting().front().name, "GETGL");
    // The dropped tasks are never reported; they stay pending.
    EXPECT_FALSE(queue.GetTaskState(fiftyFirst));
    // The counter still counts every queued task.
    EXPECT_EQ(queue.TaskCounter(), 52);
}

TEST_F(TaskQueueTest, AFinishedTaskGivesTheLastReplyAPendingOneNothing) {
    const std::string first = Queue("GETOL");
    const std::string second = Queue("GETGL");
    EXPECT_FALSE(queue.GetTaskState(first));
    // An id that was never queued reads as finished.
    EXPECT_TRUE(queue.GetTaskState("never queued"));

    queue.FinishTask(first, "<VTD>GETOL</VTD>");
    EXPECT_TRUE(queue.GetTaskState(first));
    EXPECT_EQ(queue.GetTaskResources(first), "<VTD>GETOL</VTD>");
    EXPECT_EQ(queue.GetTaskResources(second), "");
    // Any id that is not pending gets the last stored reply, not a reply of its own.
    EXPECT_EQ(queue.GetTaskResources("never queued"), "<VTD>GETOL</VTD>");
}

TEST(ReplyTest, FieldsAreFoundWithoutRegardToCaseAndAMissingOneIsEmpty) {
    const std::string text =
        "<VTD>POSTMSG7</VTD><ADDED>1</ADDED><CNT>99999999999999999999</CNT><GCNT>-2</GCNT>";
    const Reply reply(text);
    EXPECT_EQ(reply.Command(), "POSTMSG7");
    EXPECT_EQ(reply.ReplyField("vtd"), "POSTMSG7");
    EXPECT_EQ(reply.ReplyField("DTM"), "");
    // A list never counts more elements than the reply has bytes.
    EXPECT_EQ(reply.CountField("CNT"), static_cast<long long>(text.size()));
    // A negative count reads as 0.
    EXPECT_EQ(reply.CountField("GCNT"), 0);
    EXPECT_EQ(reply.CountField("ADDED"), 1);
}

TEST_F(TaskQueueTest, ResetEmptiesTheWaitingListThePendingSetAndTheLastReply) {
    struct Observer : TaskQueueObserver {
        int queued = 0, resets = 0;
        void TaskQueued() override { ++queued; }
        void QueueReset() override { ++resets; }
    } observer;
    queue.SetObserver(&observer);
    const std::string first = Queue("GETOL");
    const std::string second = Queue("GETGL");
    queue.FinishTask(first, "<VTD>GETOL</VTD>");

    queue.ResetTaskQueue();
    EXPECT_EQ(queue.WaitingCount(), 0u);
    EXPECT_TRUE(queue.GetTaskState(second));
    EXPECT_EQ(queue.TasksCache(), "");
    EXPECT_EQ(queue.LastRequestTime(), 0);
    // The counter survives the reset. The observer heard of each queued task and of the one reset.
    EXPECT_EQ(queue.TaskCounter(), 2);
    EXPECT_EQ(observer.queued, 2);
    EXPECT_EQ(observer.resets, 1);
    // The observer is detached before it goes out of scope, because the queue outlives this test
    // body.
    queue.SetObserver(nullptr);
}

}  // namespace
}  // namespace dorva
