#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

// Benchmarks that build screens run without a display, as the tests do, so they measure the
// same work on a desktop, in CI and over ssh.
inline int runOffscreenBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
