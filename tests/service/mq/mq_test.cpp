/*
 * Exercises the queue calls from one thread, from several threads and through two descriptors:
 * order of delivery, blocking, size checks, attributes, closing and reopening. The fixture's
 * create() makes a queue at a path of its own and keeps the descriptor in queue_, which TearDown
 * closes. The helpers send() and receive() wrap the raw calls, while tests that look at errno
 * after a failed receive call zd_mq_receive directly. Calls that may block run in std::async, so
 * that the test thread can watch them with a bounded wait_for and then cause the event that
 * releases them.
 */
#include <cerrno>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "mq_fixture.h"

namespace {

using namespace std::chrono_literals;

// A bounded wait for work that must finish.
constexpr auto kFinishes = 10s;
// How long a call must stay blocked to count as blocked.
constexpr auto kStaysBlocked = 200ms;

// Keeps its defaults when the receive fails, so a failure reads as an empty text of priority 0.
struct Received {
    std::string text;
    unsigned int priority = 0;
};

// `bufferSize` must be at least the queue's message size, even for a shorter message; otherwise
// the call fails with EMSGSIZE.
Received receive(zd_mqd_t queue, size_t bufferSize) {
    std::vector<char> buffer(bufferSize);
    Received received;
    const long length = zd_mq_receive(queue, buffer.data(), buffer.size(), &received.priority);
    // 0 is the length of a valid empty message; only a negative result is a failure.
    if (length >= 0) {
        received.text.assign(buffer.data(), static_cast<size_t>(length));
    }
    return received;
}

// Sends the characters without a terminating zero, so the length received equals text.size().
int send(zd_mqd_t queue, const std::string& text, unsigned int priority = 0) {
    return zd_mq_send(queue, text.data(), text.size(), priority);
}

using MessageQueue = QueueTest;

// The sends mix the priorities 1, 3, 2, 3, so neither plain arrival order nor its reverse would
// pass. "three-b" arrives last but must overtake "two" and "one" while staying behind "three-a".
TEST_F(MessageQueue, HigherPrioritiesComeFirstAndEqualOnesInOrderOfArrival) {
    ASSERT_NE(create(8, 16), ZD_MQD_INVALID);
    ASSERT_EQ(send(queue_, "one", 1), 0);
    ASSERT_EQ(send(queue_, "three-a", 3), 0);
    ASSERT_EQ(send(queue_, "two", 2), 0);
    ASSERT_EQ(send(queue_, "three-b", 3), 0);
    std::vector<std::string> order;
    std::vector<unsigned int> priorities;
    for (int i = 0; i < 4; ++i) {
        const Received message = receive(queue_, 16);
        order.push_back(message.text);
        priorities.push_back(message.priority);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"three-a", "three-b", "two", "one"}));
    EXPECT_EQ(priorities, (std::vector<unsigned int>{3, 3, 2, 1}));
}

// Ten rounds pass 20 messages through two slots, which works only if each receive gives its slot
// back. The queue blocks, so a lost slot would show as a send that hangs, not as an error.
TEST_F(MessageQueue, SlotsAreReusedAfterReceiving) {
    ASSERT_NE(create(2, 8), ZD_MQD_INVALID);
    for (int round = 0; round < 10; ++round) {
        ASSERT_EQ(send(queue_, "a" + std::to_string(round)), 0);
        ASSERT_EQ(send(queue_, "b" + std::to_string(round)), 0);
        EXPECT_EQ(receive(queue_, 8).text, "a" + std::to_string(round));
        EXPECT_EQ(receive(queue_, 8).text, "b" + std::to_string(round));
    }
}

TEST_F(MessageQueue, ANonBlockingReceiveOnAnEmptyQueueFailsWithEagain) {
    ASSERT_NE(create(4, 16, ZD_MQ_O_NONBLOCK), ZD_MQD_INVALID);
    // As large as the message size, so the call cannot fail for its buffer instead of for the
    // empty queue.
    char buffer[16];
    EXPECT_EQ(zd_mq_receive(queue_, buffer, sizeof buffer, nullptr), -1);
    EXPECT_EQ(errno, EAGAIN);
}

TEST_F(MessageQueue, ANonBlockingSendOnAFullQueueFailsWithEagain) {
    ASSERT_NE(create(2, 16, ZD_MQ_O_NONBLOCK), ZD_MQD_INVALID);
    ASSERT_EQ(send(queue_, "1"), 0);
    ASSERT_EQ(send(queue_, "2"), 0);
    EXPECT_EQ(send(queue_, "3"), -1);
    EXPECT_EQ(errno, EAGAIN);
}

TEST_F(MessageQueue, ABlockingReceiveReturnsAsSoonAsAnotherThreadSends) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    auto receiver = std::async(std::launch::async, [&] { return receive(queue_, 16); });
    // Still pending after 200 ms means that the receiver is blocked; the send below is what
    // releases it.
    EXPECT_EQ(receiver.wait_for(kStaysBlocked), std::future_status::timeout);
    ASSERT_EQ(send(queue_, "hello", 5), 0);
    ASSERT_EQ(receiver.wait_for(kFinishes), std::future_status::ready);
    const Received message = receiver.get();
    EXPECT_EQ(message.text, "hello");
    EXPECT_EQ(message.priority, 5u);
}

TEST_F(MessageQueue, ABlockingSendOnAFullQueueWaitsUntilAReceiveFreesASlot) {
    ASSERT_NE(create(2, 16), ZD_MQD_INVALID);
    ASSERT_EQ(send(queue_, "1"), 0);
    ASSERT_EQ(send(queue_, "2"), 0);
    auto sender = std::async(std::launch::async, [&] { return send(queue_, "3"); });
    EXPECT_EQ(sender.wait_for(kStaysBlocked), std::future_status::timeout);
    // Taking "1" frees the slot that the blocked sender needs. "3" then queues behind "2", since
    // both have priority 0.
    EXPECT_EQ(receive(queue_, 16).text, "1");
    ASSERT_EQ(sender.wait_for(kFinishes), std::future_status::ready);
    EXPECT_EQ(sender.get(), 0);
    EXPECT_EQ(receive(queue_, 16).text, "2");
    EXPECT_EQ(receive(queue_, 16).text, "3");
}

// Two receivers wait on an empty queue and two messages arrive back to back: both receivers
// must get one (waking only one receiver for the first message would strand the second).
TEST_F(MessageQueue, EveryWaitingReceiverGetsAMessage) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    std::promise<void> waiting[2];
    auto receiveAfter = [&](int index) {
        // Signals just before the blocking call, so the test knows that the thread runs, not yet
        // that it waits inside the queue.
        waiting[index].set_value();
        return receive(queue_, 16).text;
    };
    auto first = std::async(std::launch::async, receiveAfter, 0);
    auto second = std::async(std::launch::async, receiveAfter, 1);
    waiting[0].get_future().wait();
    waiting[1].get_future().wait();
    // Besides checking the first receiver, these 200 ms give both threads time to get from the
    // signal into the blocking receive.
    EXPECT_EQ(first.wait_for(kStaysBlocked), std::future_status::timeout);
    ASSERT_EQ(send(queue_, "a"), 0);
    ASSERT_EQ(send(queue_, "b"), 0);
    ASSERT_EQ(first.wait_for(kFinishes), std::future_status::ready);
    ASSERT_EQ(second.wait_for(kFinishes), std::future_status::ready);
    // Which receiver wakes first is left open, so both orders pass; "aa" or a missing letter would
    // not.
    const std::string got = first.get() + second.get();
    EXPECT_TRUE(got == "ab" || got == "ba") << got;
}

// `receiveResult` belongs to the message that ends up in the queue: the tested one, or the 5-byte
// "short" when the tested one is refused.
struct SizeCase {
    size_t messageLength;
    size_t bufferLength;
    int sendResult;
    long receiveResult;
};

class MessageQueueSizes : public QueueTest, public testing::WithParamInterface<SizeCase> {};

TEST_P(MessageQueueSizes, MessagesAndBuffersAreCheckedAgainstMsgsize) {
    // Non-blocking, so that a message missing from the queue fails the test instead of hanging it.
    ASSERT_NE(create(2, 10, ZD_MQ_O_NONBLOCK), ZD_MQD_INVALID);
    const std::string message(GetParam().messageLength, 'm');
    const int sent = send(queue_, message);
    EXPECT_EQ(sent, GetParam().sendResult);
    // For the 11-byte case the send returns -1, so "short" takes its place and the receive returns
    // 5. It also shows that a refused message leaves the queue usable.
    if (sent != 0) {
        EXPECT_EQ(errno, EMSGSIZE);
        ASSERT_EQ(send(queue_, "short"), 0);
    }
    std::vector<char> buffer(GetParam().bufferLength);
    const long received = zd_mq_receive(queue_, buffer.data(), buffer.size(), nullptr);
    EXPECT_EQ(received, GetParam().receiveResult);
    // A 3-byte message does not fit a 9-byte buffer here: the buffer is measured against the
    // message size of 10, not against the message waiting.
    if (received < 0) {
        EXPECT_EQ(errno, EMSGSIZE);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MessageQueueSizes,
                         testing::Values(SizeCase{10, 10, 0, 10},  // exactly msgsize fits
                                         SizeCase{11, 10, -1, 5},  // one byte more fails
                                         SizeCase{0, 10, 0, 0},    // empty message
                                         SizeCase{3, 9, 0, -1},    // buffer one byte short
                                         SizeCase{3, 100, 0, 3}));

TEST_F(MessageQueue, SetattrTogglesOnlyTheNonBlockingFlag) {
    ASSERT_NE(create(3, 32), ZD_MQD_INVALID);
    ASSERT_EQ(send(queue_, "x"), 0);
    // The three 99s must be ignored; only the flag may take effect.
    tZd_mq_Attr changed = {ZD_MQ_O_NONBLOCK, 99, 99, 99};
    tZd_mq_Attr old{};
    ASSERT_EQ(zd_mq_setattr(queue_, &changed, &old), 0);
    // `old` describes the queue before the change: flag still clear, one message waiting.
    EXPECT_EQ(old.mq_flags, 0);
    EXPECT_EQ(old.mq_maxmsg, 3);
    EXPECT_EQ(old.mq_msgsize, 32);
    EXPECT_EQ(old.mq_curmsgs, 1);
    tZd_mq_Attr now{};
    ASSERT_EQ(zd_mq_getattr(queue_, &now), 0);
    EXPECT_EQ(now.mq_flags, ZD_MQ_O_NONBLOCK);
    EXPECT_EQ(now.mq_maxmsg, 3);
    // The message sent before the change is still delivered. The queue is then empty, and the next
    // receive fails at once where it would have blocked before.
    EXPECT_EQ(receive(queue_, 32).text, "x");
    char buffer[32];
    EXPECT_EQ(zd_mq_receive(queue_, buffer, sizeof buffer, nullptr), -1);
    EXPECT_EQ(errno, EAGAIN);
}

TEST_F(MessageQueue, TwoDescriptorsOfOneProcessShareTheQueue) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    const zd_mqd_t second = zd_mq_open(path_.c_str(), O_RDWR, 0, nullptr);
    ASSERT_NE(second, ZD_MQD_INVALID);
    auto receiver = std::async(std::launch::async, [&] { return receive(second, 16).text; });
    // The receiver may or may not be waiting by now; the message must reach it in both cases.
    ASSERT_EQ(send(queue_, "across"), 0);
    ASSERT_EQ(receiver.wait_for(kFinishes), std::future_status::ready);
    EXPECT_EQ(receiver.get(), "across");
    // TearDown closes queue_ only, so the test closes the second descriptor itself.
    EXPECT_EQ(zd_mq_close(second), 0);
}

TEST_F(MessageQueue, AClosedQueueCanBeOpenedAgainWithItsMessages) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    ASSERT_EQ(send(queue_, "kept"), 0);
    ASSERT_EQ(zd_mq_close(queue_), 0);
    // Without O_CREAT the call has to find the existing file. Storing the result in queue_
    // replaces the closed descriptor, which TearDown would otherwise close again.
    queue_ = zd_mq_open(path_.c_str(), O_RDWR, 0, nullptr);
    ASSERT_NE(queue_, ZD_MQD_INVALID);
    EXPECT_EQ(receive(queue_, 16).text, "kept");
}

// No queue is created here. Both the invalid mark and a null pointer count as bad descriptors.
TEST_F(MessageQueue, BadDescriptorsFailWithEbadf) {
    char buffer[8];
    EXPECT_EQ(zd_mq_send(ZD_MQD_INVALID, "x", 1, 0), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(zd_mq_receive(nullptr, buffer, sizeof buffer, nullptr), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(zd_mq_close(ZD_MQD_INVALID), -1);
    EXPECT_EQ(errno, EBADF);
}

struct AttributeCase {
    long maxmsg;
    long msgsize;
};

class MessageQueueBadAttributes : public QueueTest,
                                  public testing::WithParamInterface<AttributeCase> {};

// create() stores ZD_MQD_INVALID in queue_, so TearDown has nothing to close. A file left behind
// would make a later exclusive create fail with EEXIST.
TEST_P(MessageQueueBadAttributes, FailWithEinvalAndLeaveNoFile) {
    EXPECT_EQ(create(GetParam().maxmsg, GetParam().msgsize), ZD_MQD_INVALID);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_FALSE(std::filesystem::exists(machine_.hostPath(path_)));
}

// Zero and negative values are refused, and so is 0x80000000 (2147483648), one more than a signed
// 32-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(Cases, MessageQueueBadAttributes,
                         testing::Values(AttributeCase{0, 16}, AttributeCase{4, 0},
                                         AttributeCase{-1, 16}, AttributeCase{0x80000000L, 16},
                                         AttributeCase{16, 0x80000000L}));

// A null attribute pointer on creation selects the default sizes.
TEST_F(MessageQueue, WithoutAttributesTheQueueHas128SlotsOf1024Bytes) {
    queue_ = zd_mq_open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600, nullptr);
    ASSERT_NE(queue_, ZD_MQD_INVALID);
    tZd_mq_Attr attr{};
    ASSERT_EQ(zd_mq_getattr(queue_, &attr), 0);
    EXPECT_EQ(attr.mq_maxmsg, 128);
    EXPECT_EQ(attr.mq_msgsize, 1024);
}

TEST_F(MessageQueue, ExclusiveCreateOfAnExistingQueueFails) {
    ASSERT_NE(create(4, 16), ZD_MQD_INVALID);
    const tZd_mq_Attr attr = {0, 4, 16, 0};
    // The attributes equal those of the existing queue, so only O_EXCL can cause the failure. The
    // result stays out of queue_, which still holds the first descriptor for TearDown.
    EXPECT_EQ(zd_mq_open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL, 0600, &attr), ZD_MQD_INVALID);
    EXPECT_EQ(errno, EEXIST);
}

}  // namespace
