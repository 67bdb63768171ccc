#pragma once

#include "core/document.h"
#include "platform/backend/backend_connection.h"
#include "platform/backend/change_feed.h"
#include "platform/backend/document_store_service.h"
#include "platform/backend/embedded_backend.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace oravel::testing {

// A fresh backend per test: an in-process local backend in a temporary
// folder, or the external servers the emulator variables name (started as
// `oravel-server serve --emulator`; every test then works under collections
// of its own, so runs never collide). Clients act as the administrator.
class BackendFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A second, independent client of the same backend ("another app").
    std::unique_ptr<BackendConnection> otherClient() const;
    std::unique_ptr<BackendConnection> connect() const;

    bool isExternal() const { return !embedded_; }
    EmbeddedBackend* embedded() const { return embedded_.get(); }

    // A collection name unique to this test.
    QString collection(const QString& name) const { return prefix_ + name; }
    core::ResourcePath path(const QString& text) const;

    QTemporaryDir dataDir_;
    std::unique_ptr<EmbeddedBackend> embedded_;
    BackendEndpoints endpoints_;
    std::unique_ptr<BackendConnection> connection_;
    std::unique_ptr<DocumentStoreService> store_;
    std::unique_ptr<ChangeFeed> feed_;
    QString prefix_;
};

}  // namespace oravel::testing
