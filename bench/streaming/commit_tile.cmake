vantrel_add_bench(commit_tile DEPS streaming)
