vantrel_add_bench(macro_world DEPS worldgen)
