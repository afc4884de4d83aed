vantrel_add_bench(road_distances DEPS town)
