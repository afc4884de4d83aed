vantrel_add_bench(world_build DEPS session)
