vantrel_add_bench(settlement_world DEPS sites worldgen)
