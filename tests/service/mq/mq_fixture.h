// A queue in the queue folder of a simulated machine of its own.
#pragma once

#include <string>

#include <fcntl.h>

#include <gtest/gtest.h>

#include "mq/queue_dir.h"
#include "mq/zd_mq.h"
#include "service_machine.h"
#include "util/zd_util.h"

class QueueTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(zd_Util_CreateQueueDir(), 0);
        char buffer[ZD_UTIL_QUEUE_PATH_MIN_SIZE] = {};
        ASSERT_EQ(zd_Util_GetQueuePath(ZD_MQ_TYPE_KESTRO_WIFI, sizeof buffer, buffer), 0);
        path_ = buffer;
    }
    void TearDown() override {
        if (queue_ != ZD_MQD_INVALID) {
            zd_mq_close(queue_);
        }
    }

    // Creates the queue with `maxmsg` slots of `msgsize` bytes; `flags` adds to O_RDWR|O_CREAT.
    zd_mqd_t create(long maxmsg, long msgsize, int flags = 0) {
        const tZd_mq_Attr attr = {0, maxmsg, msgsize, 0};
        queue_ = zd_mq_open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | flags, 0600, &attr);
        return queue_;
    }

    kestro::test::ServiceMachine machine_;
    std::string path_;
    zd_mqd_t queue_ = ZD_MQD_INVALID;
};
