/*
 * Times the linkifier over generated bodies that mix links with prose. One benchmark uses a fixed
 * 100 links, the other grows from 25 to 400 and fits the times to a linear curve. Both build the
 * body before the timed loop, in a helper they share.
 */
#include "linkifiers/text_linkifier.h"

#include <QStringList>

#include <benchmark/benchmark.h>

using namespace oravel;

namespace {

constexpr int charactersPerLink = 100;

// Links of all five kinds in turn, prose between them, about 100 characters
// of body per link.
QString bodyWithLinks(int links)
{
    const QStringList kinds{
        QStringLiteral("https://example.com/reports/%1?view=full"),
        QStringLiteral("@witness_%1"),
        QStringLiteral("(48.85%1, 2.2945)"),
        QStringLiteral("(N 40.7%1 W 74.0060)"),
        QString::fromUtf8("(40°26'4%1\"N 79°58'56\"W)"),
    };
    const QString prose = QStringLiteral(
        "We saw a slow light over the ridge, then it split in two and faded. It was calm and clear that night. ");
    QString body;
    body.reserve(links * charactersPerLink);
    for (int i = 0; i < links; ++i) {
        // A single digit keeps links of one kind equally long; the texts repeat after ten links.
        const QString link = kinds.at(i % kinds.size()).arg(i % 10);
        // The prose is cut to fill up 100 characters: "@witness_1" has 10, so 89 of prose and one
        // space go with it.
        body += prose.left(charactersPerLink - link.size() - 1) + link + u' ';
    }
    return body;
}

void linkify(benchmark::State& state, const QString& body)
{
    qsizetype elements = 0;
    for (auto _ : state) {
        const QList<Element> result = TextLinkifier::linkify(body);
        elements = result.size();
        // Keeps the compiler from discarding the otherwise unused result.
        benchmark::DoNotOptimize(result.constData());
    }
    state.counters["chars"] = double(body.size());
    state.counters["elements"] = double(elements);
}

void BM_Linkify10kCharacters100Links(benchmark::State& state)
{
    linkify(state, bodyWithLinks(100));
}
BENCHMARK(BM_Linkify10kCharacters100Links)->Unit(benchmark::kMicrosecond);

void BM_LinkifyGrowth(benchmark::State& state)
{
    const QString body = bodyWithLinks(int(state.range(0)));
    linkify(state, body);
    // N is the number of links, to which the body length is proportional.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LinkifyGrowth)
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
