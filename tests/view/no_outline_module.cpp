// A loadable library that is no outliner: it exports something, but not OUTLINE.
extern "C" __attribute__((visibility("default"))) int NotAnOutliner() { return 42; }
