#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>

#include "backend/document_store.h"
#include "core/error.h"

namespace oravel::backend::testing {

// A fresh store in a temporary folder for every test.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    store_ = std::make_unique<DocumentStore>(DocumentStore::Options{dir_.path()});
  }

  static core::ResourcePath path(const char* p) { return core::ResourcePath::parse(QString::fromUtf8(p)); }
  static core::FieldPath field(const char* f) { return core::FieldPath::parse(QString::fromUtf8(f)); }

  // The status code the call fails with, or Ok.
  template <typename Fn>
  static core::StatusCode statusOf(Fn&& fn) {
    try {
      fn();
      return core::StatusCode::Ok;
    } catch (const core::Error& e) {
      return e.code();
    }
  }

  core::ValueMap fieldsOf(const char* p) {
    const auto doc = store_->get(path(p));
    return doc ? doc->fields : core::ValueMap{};
  }

  QTemporaryDir dir_;
  std::unique_ptr<DocumentStore> store_;
};

}  // namespace oravel::backend::testing
