vantrel_add_bench(title_frame DEPS app)
target_compile_definitions(bench_title_frame PRIVATE VANTREL_DEFAULT_RUN_DIR="${VANTREL_RUN_DIR}")
add_dependencies(bench_title_frame vantrel)
