vantrel_add_bench(walk_path DEPS actors)
