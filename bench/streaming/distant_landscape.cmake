vantrel_add_bench(distant_landscape DEPS streaming sites worldgen)
