#include "content/views/paged_stream.h"

#include "test_support.h"

#include <QLabel>
#include <QThread>

#include <gtest/gtest.h>

namespace oravel {
namespace {

using testing::waitUntil;

// A stream over a plain list of ids whose items take a few milliseconds each
// to build, as real cards do.
class SlowStream : public PagedStream {
public:
    SlowStream()
        : PagedStream(QStringLiteral("slow"), nullptr)
    {
    }

    void setIds(const QStringList& ids)
    {
        ids_ = ids;
        refresh();
    }

    int builds = 0;
    int fetches = 0;
    bool more = true;

protected:
    QList<Entry> entries() const override
    {
        QList<Entry> result;
        for (const QString& id : ids_)
            result.append({id, {}});
        return result;
    }

    QWidget* buildItem(int index, QWidget* parent) const override
    {
        ++const_cast<SlowStream*>(this)->builds;
        QThread::msleep(4);
        auto* label = new QLabel(ids_.at(index), parent);
        label->setMinimumHeight(40);
        return label;
    }

    bool hasMore() const override { return more; }
    void fetchNextPage() override { ++fetches; }

private:
    QStringList ids_;
};

QStringList ids(int from, int to)
{
    QStringList result;
    for (int i = from; i < to; ++i)
        result.append(QStringLiteral("item-%1").arg(i));
    return result;
}

// The first page is built at once; a page arriving under the shown list is
// built from the next frame on, over several turns of the event loop, in
// order, each item once, and the next page is not asked for until the last
// loaded item is built.
TEST(PagedStreamTest, APageArrivingUnderAShownListIsBuiltAFewItemsPerFrame)
{
    SlowStream stream;
    stream.resize(400, 300);
    stream.show();
    stream.setIds(ids(0, 8));
    EXPECT_EQ(stream.count(), 8);

    stream.setFetchMoreArmed(true);
    EXPECT_EQ(stream.fetches, 1);
    stream.setIds(ids(0, 24));
    EXPECT_EQ(stream.count(), 8);  // reading the page was this frame's work
    ASSERT_TRUE(waitUntil([&] { return stream.count() > 8; }));
    EXPECT_LT(stream.count(), 24);
    stream.setFetchMoreArmed(true);  // scrolled near the end while the page is being built
    EXPECT_EQ(stream.fetches, 1);

    ASSERT_TRUE(waitUntil([&] { return stream.count() == 24; }));
    EXPECT_EQ(stream.builds, 24);
    EXPECT_EQ(stream.fetches, 2);  // asked for once the page is built
    for (int index = 0; index < 24; ++index) {
        const auto* label = qobject_cast<QLabel*>(stream.itemAt(index));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("item-%1").arg(index));
        EXPECT_TRUE(label->isVisible());
        if (index > 0)
            EXPECT_GT(label->y(), stream.itemAt(index - 1)->geometry().bottom()) << index;
    }
}

// New items among kept ones (not a page at the end) are all built at once,
// so nothing is left out of place meanwhile; so are the items of a hidden list.
TEST(PagedStreamTest, NewItemsAmongKeptOnesAndInAHiddenListAreBuiltAtOnce)
{
    SlowStream stream;
    stream.more = false;
    stream.resize(400, 300);
    stream.show();
    stream.setIds(ids(0, 8));
    QStringList mixed = ids(100, 110) + ids(0, 8);
    stream.setIds(mixed);
    EXPECT_EQ(stream.count(), 18);

    SlowStream hidden;
    hidden.resize(400, 300);
    hidden.setIds(ids(0, 8));
    hidden.setIds(ids(0, 30));
    EXPECT_EQ(hidden.count(), 30);
}

}  // namespace
}  // namespace oravel
