// Spelling figures: re-highlighting a body of 3,000 words (one in ten
// misspelt) in English, as happens after an edit or a change of language or
// theme. Target: under 5 ms. Run offscreen:
//
//   QT_QPA_PLATFORM=offscreen spelling_bench
#include "content/forms/spell_checker.h"
#include "content/forms/spelling_highlighter.h"
#include "platform/l10n/localization.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextDocument>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString body(int words)
{
    const QStringList correct{QStringLiteral("lights"),  QStringLiteral("over"),   QStringLiteral("the"),
                              QStringLiteral("ridge"),   QStringLiteral("moved"),  QStringLiteral("slowly"),
                              QStringLiteral("towards"), QStringLiteral("north"),  QStringLiteral("without"),
                              QStringLiteral("sound"),   QStringLiteral("we"),     QStringLiteral("watched")};
    const QStringList misspelt{QStringLiteral("ligths"), QStringLiteral("slowley"), QStringLiteral("wacthed")};
    QString text;
    for (int i = 0; i < words; ++i) {
        text += i % 10 == 9 ? misspelt[i % misspelt.size()] : correct[i % correct.size()];
        text += i % 15 == 14 ? QStringLiteral(".\n") : QStringLiteral(" ");
    }
    return text;
}

void BM_RehighlightThreeThousandWords(benchmark::State& state)
{
    QTextDocument document(body(3000));
    oravel::SpellingHighlighter highlighter(&document);
    highlighter.setLanguage(QStringLiteral("en"));
    if (!highlighter.checker().hasDictionary()) {
        state.SkipWithError("no English dictionary (hunspell-en-us)");
        return;
    }
    for (auto _ : state)
        highlighter.rehighlight();
    state.counters["words"] = 3000;
}
BENCHMARK(BM_RehighlightThreeThousandWords)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Checking the same words the first time, before any answer is kept.
void BM_FirstCheckOfThreeThousandWords(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        oravel::SpellChecker checker(QStringLiteral("en"));  // a checker that knows no word yet
        const QString text = body(3000);
        state.ResumeTiming();
        int wrong = 0;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("[\\s.]+")), Qt::SkipEmptyParts))
            wrong += checker.isCorrect(word) ? 0 : 1;
        benchmark::DoNotOptimize(wrong);
    }
}
BENCHMARK(BM_FirstCheckOfThreeThousandWords)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
